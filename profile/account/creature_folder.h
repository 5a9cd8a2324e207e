// Where the player's saved creatures live (a folder in the data folder) and the rule that turns a
// creature's name into its file there. Names from outside (the cloud, other players) go through
// FilePath, which refuses any name that is not already a plain file name.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Runtime;
}

namespace vexmold {

class CreatureFolder {
public:
    CreatureFolder() = delete;

    static constexpr std::string_view kFolderName = "creatures";
    static constexpr std::string_view kExtension = ".dat";
    // UTF-16 code units.
    static constexpr std::size_t kMaxNameLength = 32;

    static std::filesystem::path Path(const engine::Runtime& runtime);

    // The name with what a file name cannot hold removed (control characters, separators,
    // reserved punctuation) and white space trimmed from both ends.
    static std::string Sanitise(std::string_view name);
    // A plain file name: unchanged by sanitising, not empty, `.` or `..`, at most kMaxNameLength.
    static bool IsPlainName(std::string_view name);
    // The creature's file in `folder`, or nothing when the name is not plain or the file would
    // land outside the folder.
    static std::optional<std::filesystem::path> FilePath(const std::filesystem::path& folder,
                                                         std::string_view name);
};

}  // namespace vexmold
