// Arbitrary text into the passphrase cipher's decoder, its strict Base64 decoder and the
// CBC/PKCS#7 decoder under it. The first byte picks which.
#include <utf8.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "core/cipher/passphrase_cipher.h"
#include "engine/crypto/base64.h"
#include "engine/crypto/crypto_error.h"
#include "engine/crypto/rijndael.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
        case 0:
            try {
                const std::string plain = vexmold::PassphraseCipher::Decrypt(text, "fuzz");
                if (!utf8::is_valid(plain.begin(), plain.end())) std::abort();
            } catch (const engine::CryptoError&) {
            }
            break;
        case 1:
            // Only canonical text decodes, so it must encode back to itself.
            if (const auto bytes = engine::Base64Decode(text)) {
                if (engine::Base64Encode(*bytes) != text) std::abort();
            }
            break;
        default: {
            static const engine::Rijndael cipher(32, std::vector<std::uint8_t>(32, 0x42));
            const std::vector<std::uint8_t> iv(32, 0x17);
            const std::vector<std::uint8_t> bytes(data + 1, data + size);
            try {
                const auto plain = engine::CbcDecrypt(cipher, iv, bytes);
                if (engine::CbcEncrypt(cipher, iv, plain) != bytes) std::abort();
            } catch (const engine::CryptoError&) {
            }
        }
    }
    return 0;
}
