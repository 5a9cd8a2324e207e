/*
 * Enciphers and deciphers texts under a passphrase. Both directions build their key in MakeCipher,
 * which stretches the passphrase together with a salt. Encrypt draws a new salt and IV on each
 * call and puts them in front of the ciphertext; Decrypt cuts them off again by the same fixed
 * sizes, so nothing has to be stored beside the text and no state is kept between calls.
 */
#include "core/cipher/passphrase_cipher.h"

#include <openssl/crypto.h>
#include <utf8.h>

#include <vector>

#include "engine/crypto/base64.h"
#include "engine/crypto/crypto_error.h"
#include "engine/crypto/digest.h"
#include "engine/crypto/rijndael.h"
#include "engine/crypto/secure_random.h"

namespace vexmold {

namespace {

using Bytes = std::vector<std::uint8_t>;

// The ciphertext starts at this offset: 32 salt bytes + 32 IV bytes = 64.
constexpr std::size_t kHeaderBytes = PassphraseCipher::kSaltBytes + PassphraseCipher::kIvBytes;

// The derived key is wiped as soon as the round keys are made from it.
engine::Rijndael MakeCipher(std::string_view passphrase, std::span<const std::uint8_t> salt) {
    Bytes key =
        engine::Pbkdf2HmacSha1(passphrase, salt, PassphraseCipher::kIterations, PassphraseCipher::kKeyBytes);
    // The destructor runs after the returned cipher is built, and also when building it throws.
    // Being declared after `key`, the guard is destroyed first, while the buffer still exists.
    struct Wipe {
        Bytes& bytes;
        ~Wipe() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
    } wipe{key};
    return engine::Rijndael(PassphraseCipher::kBlockBytes, key);
}

std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::array<std::uint8_t, 32> PassphraseCipher::GenerateRandomBytes() {
    std::array<std::uint8_t, 32> bytes{};
    engine::SecureRandomBytes(bytes);
    return bytes;
}

std::string PassphraseCipher::Encrypt(std::string_view text, std::string_view passphrase) {
    // Decrypt makes the same test, so a text passed through under an empty passphrase comes back
    // unchanged under that passphrase.
    if (passphrase.empty() || text.empty()) return std::string(text);
    const auto salt = GenerateRandomBytes();
    const auto iv = GenerateRandomBytes();
    const engine::Rijndael cipher = MakeCipher(passphrase, salt);
    const Bytes ciphertext = engine::CbcEncrypt(cipher, iv, AsBytes(text));
    Bytes message;
    message.reserve(kHeaderBytes + ciphertext.size());
    message.insert(message.end(), salt.begin(), salt.end());
    message.insert(message.end(), iv.begin(), iv.end());
    message.insert(message.end(), ciphertext.begin(), ciphertext.end());
    return engine::Base64Encode(message);
}

std::string PassphraseCipher::Decrypt(std::string_view text, std::string_view passphrase) {
    if (passphrase.empty() || text.empty()) return std::string(text);
    const auto message = engine::Base64Decode(text);
    if (!message) throw engine::CryptoError("the enciphered text is not Base64");
    // Padding makes at least one block of ciphertext, so the shortest message is 64 + 32 = 96
    // bytes; 97 bytes fail because 33 % 32 is 1. The size test comes first: it keeps the unsigned
    // subtraction from wrapping and the spans below within the message.
    if (message->size() < kHeaderBytes + kBlockBytes || (message->size() - kHeaderBytes) % kBlockBytes != 0) {
        throw engine::CryptoError("the enciphered text has the wrong length");
    }
    const std::span<const std::uint8_t> bytes(*message);
    const engine::Rijndael cipher = MakeCipher(passphrase, bytes.first(kSaltBytes));
    Bytes plain =
        engine::CbcDecrypt(cipher, bytes.subspan(kSaltBytes, kIvBytes), bytes.subspan(kHeaderBytes));
    std::string result(plain.begin(), plain.end());
    OPENSSL_cleanse(plain.data(), plain.size());
    if (utf8::find_invalid(result.begin(), result.end()) != result.end())
        result = utf8::replace_invalid(result);
    return result;
}

}  // namespace vexmold
