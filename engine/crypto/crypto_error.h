// The error of a cryptographic operation: a failing random source, bad key material, or data
// that does not decipher (wrong length or padding). Its text never holds key or data bytes.
#pragma once

#include <stdexcept>

namespace engine {

class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
