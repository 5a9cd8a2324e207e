// Which editor tools a body part allows, as flags.
#pragma once

namespace vexmold {

enum class Transformation : int {
    None = 0,
    Pivot = 1,
    PivotXY = 2,
    Rotate = 4,
    Scale = 8,
    StretchX = 16,
    StretchY = 32,
    StretchZ = 64,
};

constexpr Transformation operator|(Transformation a, Transformation b) {
    return static_cast<Transformation>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr Transformation operator&(Transformation a, Transformation b) {
    return static_cast<Transformation>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr Transformation& operator|=(Transformation& a, Transformation b) { return a = a | b; }
// Every flag of `flags` is set in `value`.
constexpr bool HasFlags(Transformation value, Transformation flags) { return (value & flags) == flags; }

}  // namespace vexmold
