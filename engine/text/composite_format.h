// Composite formatting: "{index[,alignment][:format]}" placeholders, "{{" and "}}" for braces.
// Number formats: "D<n>" (integer, zero padded), "F<n>" (fixed, n decimals, default 2), "N<n>"
// (fixed with thousands separators, default 2). A malformed or unmatched placeholder stays in
// the text as written (and a warning is logged): formatting never throws on a bad format text.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine {

class FormatArgument {
public:
    FormatArgument(std::string value) : value_(std::move(value)) {}
    FormatArgument(std::string_view value) : value_(std::string(value)) {}
    FormatArgument(const char* value) : value_(std::string(value ? value : "")) {}
    template <class T>
        requires std::is_integral_v<T> && (!std::is_same_v<T, bool>)
    FormatArgument(T value) : value_(static_cast<std::int64_t>(value)) {}
    FormatArgument(float value) : value_(static_cast<double>(value)), single_(true) {}
    FormatArgument(double value) : value_(value) {}
    FormatArgument(bool value) : value_(std::string(value ? "True" : "False")) {}

    // The text for a format specifier ("" for the argument's own text); unknown specifiers give
    // the own text.
    std::string Format(std::string_view specifier) const;

private:
    std::variant<std::string, std::int64_t, double> value_;
    bool single_ = false;  // a float prints as the shortest text that reads back as that float
};

std::string FormatComposite(std::string_view format, std::span<const FormatArgument> arguments);
inline std::string FormatComposite(std::string_view format, std::initializer_list<FormatArgument> arguments) {
    return FormatComposite(format, std::span<const FormatArgument>(arguments.begin(), arguments.size()));
}

}  // namespace engine
