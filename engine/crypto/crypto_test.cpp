/*
 * Checks the block cipher, CBC mode, digests, key derivation, Base64 and random bytes against
 * fixed answers, against OpenSSL and by round trips. Small helpers turn hex into bytes and back,
 * make predictable or seeded data, and read a vector file. Two further helpers give reference
 * results: one chains bare blocks without padding, so a test can choose every plaintext byte, and
 * the other runs OpenSSL's own AES.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <fstream>
#include <map>
#include <random>
#include <string>

#include "engine/crypto/base64.h"
#include "engine/crypto/crypto_error.h"
#include "engine/crypto/digest.h"
#include "engine/crypto/rijndael.h"
#include "engine/crypto/secure_random.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads two digits per byte; an odd digit at the end is ignored, and stoi throws where a pair does
// not begin with a number.
Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

std::string ToHex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (std::uint8_t b : bytes) {
        hex.push_back(kDigits[b >> 4]);
        hex.push_back(kDigits[b & 15]);
    }
    return hex;
}

// Counts up from the first value, wrapping after 255: Sequence(100, 32) is 0x64 to 0x83.
Bytes Sequence(std::uint8_t from, std::size_t count) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(from + i);
    return bytes;
}

// Keeps the low byte of each draw. The generator is taken by reference so that later calls
// continue its stream; with the fixed seeds used here each run sees the same data.
Bytes RandomBytes(std::mt19937& random, std::size_t count) {
    Bytes bytes(count);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}

// The reference vectors, key=value per line; of a repeated key (the second section's salt and
// IV are described in words) the first counts.
std::map<std::string, std::string> ReadVectors() {
    std::ifstream in(std::string(VEXMOLD_TEST_DATA_DIR) + "/rijndael256-cbc.txt");
    std::map<std::string, std::string> values;
    std::string line;
    // A file that cannot be opened gives no lines, hence an empty map.
    while (std::getline(in, line)) {
        // Splits at the first "=", so a value may contain more of them.
        const auto equals = line.find('=');
        if (line.empty() || line[0] == '#' || equals == std::string::npos) continue;
        values.emplace(line.substr(0, equals), line.substr(equals + 1));
    }
    return values;
}

// CBC without padding, block by block, to check the block cipher against the vectors.
Bytes RawCbc(const Rijndael& cipher, Bytes iv, const Bytes& data, bool encrypt) {
    // The data must be a whole number of blocks and the IV one block; neither is checked here.
    const std::size_t block = cipher.BlockBytes();
    Bytes out(data.size());
    for (std::size_t at = 0; at < data.size(); at += block) {
        if (encrypt) {
            Bytes x(data.begin() + at, data.begin() + at + block);
            for (std::size_t i = 0; i < block; ++i) x[i] ^= iv[i];
            cipher.EncryptBlock(x.data(), out.data() + at);
            // The next block is chained to the ciphertext just made; when decrypting, that is the
            // input block instead.
            iv.assign(out.begin() + at, out.begin() + at + block);
        } else {
            cipher.DecryptBlock(data.data() + at, out.data() + at);
            for (std::size_t i = 0; i < block; ++i) out[at + i] ^= iv[i];
            iv.assign(data.begin() + at, data.begin() + at + block);
        }
    }
    return out;
}

Bytes OpenSslAesCbc(const Bytes& key, const Bytes& iv, const Bytes& data, bool encrypt) {
    const EVP_CIPHER* type = key.size() == 16   ? EVP_aes_128_cbc()
                             : key.size() == 24 ? EVP_aes_192_cbc()
                                                : EVP_aes_256_cbc();
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(context, type, nullptr, key.data(), iv.data(), encrypt ? 1 : 0);
    // OpenSSL pads by default, which can add up to one block: 16 bytes in give 32 out.
    Bytes out(data.size() + 16);
    int length = 0;
    int final = 0;
    EVP_CipherUpdate(context, out.data(), &length, data.data(), static_cast<int>(data.size()));
    // Writes the padded last block behind what Update produced, so the true length is the sum of
    // both.
    EXPECT_EQ(EVP_CipherFinal_ex(context, out.data() + length, &final), 1);
    EVP_CIPHER_CTX_free(context);
    out.resize(static_cast<std::size_t>(length + final));
    return out;
}

TEST(Rijndael, AesKnownAnswers) {
    const struct {
        const char* key;
        const char* cipher;
    } cases[] = {
        {"000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
         "8ea2b7ca516745bfeafc49904b496089"},
    };
    const Bytes plain = FromHex("00112233445566778899aabbccddeeff");
    for (const auto& c : cases) {
        const Rijndael aes(16, FromHex(c.key));
        Bytes out(16);
        aes.EncryptBlock(plain.data(), out.data());
        EXPECT_EQ(ToHex(out), c.cipher) << c.key;
        // Deciphers in place, so this also checks that input and output may be the same buffer.
        aes.DecryptBlock(out.data(), out.data());
        EXPECT_EQ(out, plain) << c.key;
    }
}

TEST(Rijndael, MatchesOpenSslAesOnRandomData) {
    std::mt19937 random(7);
    for (const std::size_t keySize : {16u, 24u, 32u}) {
        // The lengths lie on and around the block edge: 0 gives a block of pure padding, 15 gets
        // one padding byte, 16 a whole extra block.
        for (const std::size_t length : {0u, 1u, 15u, 16u, 17u, 100u, 4096u}) {
            const Bytes key = RandomBytes(random, keySize);
            const Bytes iv = RandomBytes(random, 16);
            const Bytes plain = RandomBytes(random, length);
            const Rijndael aes(16, key);
            const Bytes ours = CbcEncrypt(aes, iv, plain);
            EXPECT_EQ(ours, OpenSslAesCbc(key, iv, plain, true)) << keySize << " " << length;
            // Starts from OpenSSL's ciphertext, so an error that our two directions share could
            // not cancel itself out.
            EXPECT_EQ(CbcDecrypt(aes, iv, OpenSslAesCbc(key, iv, plain, true)), plain)
                << keySize << " " << length;
        }
    }
}

TEST(Rijndael, MatchesTheIndependent256BitBlockVectors) {
    const auto vectors = ReadVectors();
    // Stops the test here when the file was not read; the lookups below would throw.
    ASSERT_EQ(vectors.count("cbc"), 1u) << "test data missing";
    const Rijndael cipher(32, FromHex(vectors.at("key")));
    // The larger of 8 block words and 8 key words, plus 6.
    EXPECT_EQ(cipher.Rounds(), 14);
    const Bytes iv = FromHex(vectors.at("iv"));
    const Bytes plain = FromHex(vectors.at("plain"));
    const Bytes expected = FromHex(vectors.at("cbc"));
    EXPECT_EQ(RawCbc(cipher, iv, plain, true), expected);
    EXPECT_EQ(RawCbc(cipher, iv, expected, false), plain);
    // The 64 bytes of plain text already fill two blocks, so padding adds a third and leaves the
    // first two equal to the unpadded result.
    const Bytes padded = CbcEncrypt(cipher, iv, plain);
    ASSERT_EQ(padded.size(), plain.size() + 32) << "a whole block of padding";
    EXPECT_EQ(Bytes(padded.begin(), padded.begin() + 64), expected);
    EXPECT_EQ(CbcDecrypt(cipher, iv, padded), plain);

    const Rijndael zero(32, Bytes(32, 0));
    Bytes block(32, 0);
    zero.EncryptBlock(block.data(), block.data());
    EXPECT_EQ(ToHex(block), vectors.at("ecb_zero_key_zero_block"));
}

TEST(Rijndael, RefusesBadSizes) {
    // 24 bytes is a valid key size but not a valid block size.
    EXPECT_THROW(Rijndael(24, Bytes(32)), CryptoError);
    EXPECT_THROW(Rijndael(32, Bytes(20)), CryptoError);
    const Rijndael cipher(32, Bytes(32, 1));
    // The IV must match the 32-byte block, not the 16 bytes of AES.
    EXPECT_THROW(CbcEncrypt(cipher, Bytes(16), Bytes(3)), CryptoError);
}

TEST(Rijndael, EveryPaddingByteIsChecked) {
    const Rijndael cipher(32, Sequence(0, 32));
    const Bytes iv = Sequence(100, 32);
    // The last deciphered block ends in these bytes; the rest of the block is 0xaa.
    const struct {
        Bytes ending;
        bool valid;
        std::size_t kept;  // bytes of the block left when valid
    } cases[] = {
        {{0x01}, true, 31},
        {{0x02, 0x02}, true, 30},
        {Bytes(32, 0x20), true, 0},
        {{0x00}, false, 0},
        {{0x21}, false, 0},
        {{0xff}, false, 0},
        {{0x03, 0x02}, false, 0},
        {{0x02, 0x03, 0x03}, false, 0},
        {[] {
             // Only the byte farthest from the end is wrong, so a check that stops short of the
             // whole block would accept it. The other bad endings cover a count of 0, counts above
             // 32 (0x21, 0xff) and a wrong byte next to the last or at the far end of a short run.
             Bytes b(32, 0x20);
             b[0] = 0x1f;
             return b;
         }(),
         false, 0},
    };
    for (const auto& c : cases) {
        Bytes block(32, 0xaa);
        std::copy(c.ending.begin(), c.ending.end(),
                  block.end() - static_cast<std::ptrdiff_t>(c.ending.size()));
        // Enciphered without padding being added, so CbcDecrypt meets exactly the bytes chosen
        // above.
        const Bytes ciphertext = RawCbc(cipher, iv, block, true);
        if (c.valid) {
            EXPECT_EQ(CbcDecrypt(cipher, iv, ciphertext),
                      Bytes(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(c.kept)));
        } else {
            EXPECT_THROW(CbcDecrypt(cipher, iv, ciphertext), CryptoError) << ToHex(c.ending);
        }
    }
    // None is a positive multiple of 32; 16 would pass only with a 16-byte block.
    for (const std::size_t length : {0u, 16u, 31u, 33u}) {
        EXPECT_THROW(CbcDecrypt(cipher, iv, Bytes(length, 0)), CryptoError) << length;
    }
}

TEST(Digest, KnownAnswers) {
    EXPECT_EQ(ToHex(Sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    // In the key derivation below, 20 bytes are exactly one SHA-1 output.
    EXPECT_EQ(ToHex(Sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // RFC 6070.
    EXPECT_EQ(ToHex(Pbkdf2HmacSha1("password", Bytes{'s', 'a', 'l', 't'}, 2, 20)),
              "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957");
    const auto vectors = ReadVectors();
    // The salt is bytes 0 to 31, built here because the file gives it in words. A 32-byte key
    // needs a second SHA-1 output, cut after 12 bytes.
    EXPECT_EQ(ToHex(Pbkdf2HmacSha1(vectors.at("passphrase"), Sequence(0, 32), 1000, 32)),
              vectors.at("pbkdf2_key"));
}

TEST(Base64, EncodesTheStandardAlphabetWithPadding) {
    // The last case reaches both symbols: 0xfb 0xff splits into 62, 63 and 60, which are "+", "/"
    // and "8".
    const struct {
        const char* plain;
        const char* encoded;
    } cases[] = {{"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
                 {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xfb\xff", "+/8="}};
    for (const auto& c : cases) {
        // Measures up to the terminator, so no plain text in the table may hold a zero byte.
        const std::string_view plain(c.plain);
        const Bytes bytes(plain.begin(), plain.end());
        EXPECT_EQ(Base64Encode(bytes), c.encoded);
        EXPECT_EQ(Base64Decode(c.encoded), bytes) << c.encoded;
    }
}

TEST(Base64, RejectsAnythingButCanonicalText) {
    // Covers wrong lengths, stray bits before padding ("Zh==", "Zm9="), padding before the end,
    // white space, the URL alphabet's "-" and "_", and a byte above 127, which must not become a
    // negative table index.
    for (const char* text : {"Zg=", "Zg", "Z", "Zh==", "Zm9=", "Zg==Zg==", "Z===", "====", "Zm9v=", "Zm 9v",
                             "Zm9v\n", " Zm9v", "Zm-v", "Zm_v", "Zm9\x80", "Zm=v"}) {
        EXPECT_FALSE(Base64Decode(text)) << text;
    }
    std::mt19937 random(3);
    // Runs through every remainder of three, so no, one and two padding characters all occur.
    for (std::size_t length = 0; length < 70; ++length) {
        const Bytes bytes = RandomBytes(random, length);
        EXPECT_EQ(Base64Decode(Base64Encode(bytes)), bytes);
    }
}

TEST(SecureRandom, DrawsFreshBytes) {
    const Bytes a = SecureRandomBytes(32);
    const Bytes b = SecureRandomBytes(32);
    EXPECT_EQ(a.size(), 32u);
    // Two equal draws of 256 random bits are too unlikely to disturb the test.
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace engine
