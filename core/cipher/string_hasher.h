// Turns a text into a digest text (each digest byte as two lower-case hexadecimal digits) and
// checks texts against such digests.
#pragma once

#include <string>
#include <string_view>

namespace vexmold {

enum class HashAlgorithm { Sha256 };

class StringHasher {
public:
    // The digest of the text's UTF-8 bytes.
    static std::string Hash(HashAlgorithm algorithm, std::string_view text);
    // Whether Hash(algorithm, text) equals `expected`, ignoring letter case.
    static bool VerifyHash(HashAlgorithm algorithm, std::string_view text, std::string_view expected);
};

}  // namespace vexmold
