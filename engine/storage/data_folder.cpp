/*
 * Picks the folder for persistent data from a fixed order of sources, in which an empty path means
 * "ask the next one", and creates it when the runtime's DataFolder is built.
 */
#include "engine/storage/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "engine/log/log.h"
#include "engine/runtime/runtime.h"

namespace engine {

namespace {

std::filesystem::path FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // Unset and empty variables look the same to the callers: both give an empty path, so the next
    // source is tried.
    return value ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path HomeFolder() {
    if (auto home = FromEnvironment("HOME"); !home.empty()) return home;
    // Covers a process started without HOME, by asking the user database.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    throw std::runtime_error("no home folder for the persistent data: give --data-dir");
}

}  // namespace

std::filesystem::path DataFolder::Resolve(const std::filesystem::path& given) {
    if (!given.empty()) return given;
    if (auto own = FromEnvironment("VEXMOLD_DATA_DIR"); !own.empty()) return own;
    // A relative XDG_DATA_HOME is invalid and ignored, as the XDG rules say.
    if (auto xdg = FromEnvironment("XDG_DATA_HOME"); xdg.is_absolute()) return xdg / "vexmold";
    return HomeFolder() / ".local" / "share" / "vexmold";
}

DataFolder::DataFolder(Runtime& runtime) : path_(Resolve(runtime.Options().dataDir)) {
    std::error_code error;
    // The error_code form reports instead of throwing: a failure is logged, and the object is
    // still built with its path.
    std::filesystem::create_directories(path_, error);
    if (error) Log::Error("Cannot create the data folder {}: {}", path_.string(), error.message());
}

const std::filesystem::path& DataFolder::Of(Runtime& runtime) { return runtime.Get<DataFolder>().Path(); }

}  // namespace engine
