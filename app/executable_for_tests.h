// The built executable, which sits beside the test binaries, for tests that start it as a child
// process.
#pragma once

#include <filesystem>
#include <string>

namespace vexmold {

inline std::string BuiltExecutable() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "vexmold").string();
}

// How long a start of the executable may take in a test before it counts as hung.
inline constexpr double kExecutableDeadlineSeconds = 30.0;

}  // namespace vexmold
