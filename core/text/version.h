// A dotted version number major.minor[.build[.revision]]; a missing part is -1 and orders first.
#pragma once

#include <compare>
#include <string>

namespace vexmold {

struct Version {
    int major = 0;
    int minor = 0;
    int build = -1;
    int revision = -1;

    auto operator<=>(const Version&) const = default;
    std::string ToString() const;
};

}  // namespace vexmold
