// The error a serialiser or decoder raises when an operation cannot go on (a truncated buffer, a
// count over its limit, a value that cannot be written); the message says what failed.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class InvalidOperationError : public std::runtime_error {
public:
    explicit InvalidOperationError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
