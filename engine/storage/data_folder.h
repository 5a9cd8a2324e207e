// The persistent data folder of a runtime (saves, preferences, downloads, logs): the runtime's
// --data-dir, else $VEXMOLD_DATA_DIR, else $XDG_DATA_HOME/vexmold, else ~/.local/share/vexmold.
#pragma once

#include <filesystem>

namespace engine {

class Runtime;

class DataFolder {
public:
    // Resolves the folder of the runtime's options and creates it when missing.
    explicit DataFolder(Runtime& runtime);

    const std::filesystem::path& Path() const { return path_; }

    // The folder for a given --data-dir (may be empty) and the process environment.
    static std::filesystem::path Resolve(const std::filesystem::path& given);

    // The data folder of `runtime`.
    static const std::filesystem::path& Of(Runtime& runtime);

private:
    std::filesystem::path path_;
};

}  // namespace engine
