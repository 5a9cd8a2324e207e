// The Rijndael block cipher with a 128- or 256-bit block (4 or 8 words) and a 128-, 192- or
// 256-bit key; at a 128-bit block it is AES. CBC mode with PKCS#7 padding on top.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Rijndael {
public:
    // Throws CryptoError unless blockBytes is 16 or 32 and the key 16, 24 or 32 bytes.
    Rijndael(std::size_t blockBytes, std::span<const std::uint8_t> key);
    ~Rijndael();
    Rijndael(const Rijndael&) = delete;
    Rijndael& operator=(const Rijndael&) = delete;

    std::size_t BlockBytes() const { return static_cast<std::size_t>(blockWords_) * 4; }
    int Rounds() const { return rounds_; }

    // One block from `in` to `out` (BlockBytes() each; they may be the same).
    void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const;
    void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const;

private:
    static constexpr std::size_t kMaxRoundKeyWords = 8 * 15;

    int blockWords_;
    int rounds_;
    std::array<std::uint32_t, kMaxRoundKeyWords> encryptKeys_{};
    std::array<std::uint32_t, kMaxRoundKeyWords> decryptKeys_{};
};

// CBC with PKCS#7: the padded ciphertext, a whole number of blocks, at least one.
std::vector<std::uint8_t> CbcEncrypt(const Rijndael& cipher, std::span<const std::uint8_t> iv,
                                     std::span<const std::uint8_t> plaintext);
// The plaintext; throws CryptoError when the length is not a positive whole number of blocks or
// any padding byte is wrong.
std::vector<std::uint8_t> CbcDecrypt(const Rijndael& cipher, std::span<const std::uint8_t> iv,
                                     std::span<const std::uint8_t> ciphertext);

}  // namespace engine
