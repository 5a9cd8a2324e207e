/*
 * Checks the passphrase cipher and the string hasher through their public calls. The cipher tests
 * cover round trips, the byte layout of a message, a reference text from a data file, wrong
 * passphrases and malformed input. Since enciphering picks a new salt and IV each time, they
 * compare sizes, prefixes and deciphered text rather than fixed output. The hasher tests use a
 * known digest and check how letter case is treated.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "core/cipher/passphrase_cipher.h"
#include "core/cipher/string_hasher.h"
#include "engine/crypto/base64.h"
#include "engine/crypto/crypto_error.h"
#include "engine/crypto/digest.h"
#include "engine/crypto/rijndael.h"

namespace vexmold {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Invalid Base64 records a failure but does not stop the test; the caller goes on with an empty
// vector.
Bytes Decoded(std::string_view text) {
    auto bytes = engine::Base64Decode(text);
    EXPECT_TRUE(bytes) << "not Base64";
    return bytes.value_or(Bytes{});
}

std::string Encoded(const Bytes& bytes) { return engine::Base64Encode(bytes); }

TEST(PassphraseCipher, EmptyTextOrPassphrasePassesThrough) {
    EXPECT_EQ(PassphraseCipher::Encrypt("", "pass"), "");
    EXPECT_EQ(PassphraseCipher::Decrypt("", "pass"), "");
    EXPECT_EQ(PassphraseCipher::Encrypt(R"({"a":1})", ""), R"({"a":1})");
    EXPECT_EQ(PassphraseCipher::Decrypt("not even Base64", ""), "not even Base64");
}

TEST(PassphraseCipher, RoundTripsAnyTextWithAFreshSaltAndIvEachTime) {
    // Holds the results for all texts, two for each, so any repeat makes an insert fail.
    std::set<std::string> seen;
    // The lengths cover one byte, multi-byte UTF-8, one byte short of a 32-byte block, and many
    // blocks.
    for (const std::string& text : {std::string("a"), std::string("Grüße, 🦖 Rex!"), std::string(31, 'x'),
                                    std::string(5000, 'y')}) {
        const std::string enciphered = PassphraseCipher::Encrypt(text, "pässphrase");
        EXPECT_EQ(PassphraseCipher::Decrypt(enciphered, "pässphrase"), text);
        EXPECT_EQ(enciphered.find_first_of("\r\n"), std::string::npos);
        EXPECT_TRUE(seen.insert(enciphered).second);
        EXPECT_TRUE(seen.insert(PassphraseCipher::Encrypt(text, "pässphrase")).second)
            << "same text, other result";
    }
}

// A message is 32 bytes of salt, 32 of IV and the padded text. Padding is always added: 31 bytes
// fill one block (64 + 32 = 96), while 32 bytes need a second (64 + 64 = 128).
TEST(PassphraseCipher, LayoutIsSaltIvThenWholeBlocks) {
    const struct {
        std::size_t textBytes;
        std::size_t messageBytes;
    } cases[] = {{1, 96}, {31, 96}, {32, 128}, {33, 128}, {64, 160}};
    for (const auto& c : cases) {
        const Bytes message = Decoded(PassphraseCipher::Encrypt(std::string(c.textBytes, 'q'), "p"));
        EXPECT_EQ(message.size(), c.messageBytes) << c.textBytes;
    }
    const Bytes first = Decoded(PassphraseCipher::Encrypt("same", "p"));
    const Bytes second = Decoded(PassphraseCipher::Encrypt("same", "p"));
    // Salt and IV are compared apart, because two whole messages would differ even if only one of
    // them were fresh.
    EXPECT_NE(Bytes(first.begin(), first.begin() + 32), Bytes(second.begin(), second.begin() + 32)) << "salt";
    EXPECT_NE(Bytes(first.begin() + 32, first.begin() + 64), Bytes(second.begin() + 32, second.begin() + 64))
        << "IV";
}

TEST(PassphraseCipher, ReadsTheIndependentReferenceText) {
    std::ifstream in(std::string(VEXMOLD_TEST_DATA_DIR) + "/rijndael256-cbc.txt");
    std::map<std::string, std::string> values;
    std::string line;
    while (std::getline(in, line)) {
        // Splits at the first equals sign, so Base64 padding at the end of a value is kept. A line
        // in which the sign was found is not empty, so reading line[0] is valid.
        if (const auto equals = line.find('='); equals != std::string::npos && line[0] != '#') {
            values[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    // Has to stop the test: with the file absent the map is empty, and the lookups below would
    // quietly create empty values.
    ASSERT_EQ(values.count("enciphered"), 1u) << "test data missing";
    EXPECT_EQ(PassphraseCipher::Decrypt(values["enciphered"], values["passphrase"]), values["plaintext"]);
    const Bytes message = Decoded(values["enciphered"]);
    for (std::size_t i = 0; i < 64; ++i) EXPECT_EQ(message[i], i) << "salt 00..1f, then IV 20..3f";
}

// A wrong key can by chance leave padding that looks valid, and then garbled text comes back
// instead of an error. Both outcomes pass; only the original text fails.
TEST(PassphraseCipher, AnotherPassphraseNeverYieldsTheText) {
    const std::string text = R"({"experience":1200})";
    const std::string enciphered = PassphraseCipher::Encrypt(text, "right");
    for (int i = 0; i < 50; ++i) {
        try {
            EXPECT_NE(PassphraseCipher::Decrypt(enciphered, "wrong" + std::to_string(i)), text);
        } catch (const engine::CryptoError&) {
            // the usual outcome: a padding error
        }
    }
}

TEST(PassphraseCipher, MalformedTextRaisesACleanError) {
    const Bytes salt(64, 7);
    // Puts bodyBytes of filler behind 64 bytes that stand for salt and IV.
    const auto withBody = [&](std::size_t bodyBytes) {
        Bytes message = salt;
        message.resize(64 + bodyBytes, 0x55);
        return Encoded(message);
    };
    const std::string good = PassphraseCipher::Encrypt("text", "p");
    // In order: not Base64, too short for salt and IV, a trailing line break, a message 3 bytes
    // short (93 instead of 96), no body, bodies one byte off a block, a whole block with bad
    // padding, and 64 + 31 bytes.
    for (const std::string& text :
         {std::string("{\"plain\":\"json\"}"), std::string("QUJD"), good + "\n", good.substr(4), withBody(0),
          withBody(31), withBody(33), withBody(32), Encoded(Bytes(95, 1))}) {
        EXPECT_THROW(PassphraseCipher::Decrypt(text, "p"), engine::CryptoError) << text.substr(0, 40);
    }
}

TEST(PassphraseCipher, BytesThatAreNotUtf8ComeBackReplaced) {
    // Encipher raw bytes the way Encrypt does, with a known salt and IV.
    const Bytes salt(32, 1), iv(32, 2);
    // Takes the iteration count from the class, so the test follows a change to it. Key, block and
    // IV are 32 bytes each.
    const Bytes key = engine::Pbkdf2HmacSha1("p", salt, PassphraseCipher::kIterations, 32);
    const engine::Rijndael cipher(32, key);
    // The byte 0xff cannot occur in valid UTF-8.
    const Bytes ciphertext = engine::CbcEncrypt(cipher, iv, Bytes{'a', 0xff, 'b'});
    Bytes message = salt;
    message.insert(message.end(), iv.begin(), iv.end());
    message.insert(message.end(), ciphertext.begin(), ciphertext.end());
    // The bad byte comes back as U+FFFD, three bytes in UTF-8. The literal is split because b is a
    // hex digit and would be read as part of the escape before it.
    EXPECT_EQ(PassphraseCipher::Decrypt(Encoded(message), "p"),
              "a\xEF\xBF\xBD"
              "b");
}

TEST(PassphraseCipher, RandomBytesAreFresh) {
    EXPECT_NE(PassphraseCipher::GenerateRandomBytes(), PassphraseCipher::GenerateRandomBytes());
}

TEST(StringHasher, HashIsLowerCaseHexOfTheDigest) {
    EXPECT_EQ(StringHasher::Hash(HashAlgorithm::Sha256, "abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // The escapes spell the same word in UTF-8, which shows that the digest is taken over those
    // bytes.
    EXPECT_EQ(StringHasher::Hash(HashAlgorithm::Sha256, "Grüße"), StringHasher::Hash(HashAlgorithm::Sha256,
                                                                                     "Gr\xC3\xBC\xC3\x9F"
                                                                                     "e"));
}

TEST(StringHasher, VerifyIgnoresLetterCaseOnly) {
    const std::string lower = StringHasher::Hash(HashAlgorithm::Sha256, "proof");
    std::string upper = lower;
    // The cast to unsigned char is needed, as toupper is undefined for negative values other than
    // EOF.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string mixed = lower;
    for (std::size_t i = 0; i < mixed.size(); i += 2) mixed[i] = upper[i];
    EXPECT_TRUE(StringHasher::VerifyHash(HashAlgorithm::Sha256, "proof", lower));
    EXPECT_TRUE(StringHasher::VerifyHash(HashAlgorithm::Sha256, "proof", upper));
    EXPECT_TRUE(StringHasher::VerifyHash(HashAlgorithm::Sha256, "proof", mixed));
    EXPECT_FALSE(StringHasher::VerifyHash(HashAlgorithm::Sha256, "Proof", lower));
    // 63 of the 64 digits: a matching prefix must not be enough.
    EXPECT_FALSE(StringHasher::VerifyHash(HashAlgorithm::Sha256, "proof", lower.substr(0, 63)));
    EXPECT_FALSE(StringHasher::VerifyHash(HashAlgorithm::Sha256, "proof", ""));
}

}  // namespace
}  // namespace vexmold
