// Turns a text into a self-contained enciphered text and back with a passphrase:
// Base64(salt ‖ IV ‖ ciphertext), the key from PBKDF2-HMAC-SHA1 over the passphrase and salt,
// Rijndael with a 256-bit block and key in CBC mode with PKCS#7 padding.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vexmold {

class PassphraseCipher {
public:
    static constexpr std::size_t kSaltBytes = 32;
    static constexpr std::size_t kIvBytes = 32;
    static constexpr std::size_t kKeyBytes = 32;
    static constexpr std::size_t kBlockBytes = 32;
    static constexpr int kIterations = 1000;

    // The enciphered text; `text` itself when it or the passphrase is empty.
    static std::string Encrypt(std::string_view text, std::string_view passphrase);
    // The plain text; `text` itself when it or the passphrase is empty. Throws engine::CryptoError
    // when the text is not canonical Base64, is too short, or does not decipher (a wrong
    // passphrase shows as a padding error); bytes that are not UTF-8 become U+FFFD.
    static std::string Decrypt(std::string_view text, std::string_view passphrase);
    // 32 fresh bytes from the secure random generator.
    static std::array<std::uint8_t, 32> GenerateRandomBytes();
};

}  // namespace vexmold
