/*
 * Asks the system for the running executable's real path, falls back to argv0 if that fails, and
 * names the `data` folder beside it.
 */
#include "app/content_folder.h"

#include <system_error>

namespace vexmold {

std::filesystem::path DefaultContentFolder(const char* argv0) {
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || executable.empty()) {
        executable = std::filesystem::weakly_canonical(std::filesystem::path(argv0 ? argv0 : ""), error);
        if (error) executable = argv0 ? argv0 : "";
    }
    return executable.parent_path() / "data";
}

}  // namespace vexmold
