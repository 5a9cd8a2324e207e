// Where the executable finds its read-only content when no folder is named: beside the
// executable itself, however it was started.
#pragma once

#include <filesystem>

namespace vexmold {

// The `data` folder beside the executable's real file: symbolic links and a start through
// `PATH` do not change it. `argv0` is only the fall-back where the system cannot say.
std::filesystem::path DefaultContentFolder(const char* argv0);

}  // namespace vexmold
