/*
 * Rates a device from its memory, processor count and graphics interface, and offers file helpers
 * for copying, creating and measuring. The device queries read the system information kept in the
 * given runtime, and the rating can be cached there. Copying reports bad sources by exceptions,
 * while measuring swallows errors and counts what it can read.
 */
#include "core/system/system_utility.h"

#include <algorithm>
#include <system_error>

#include "engine/runtime/runtime.h"

namespace vexmold {

namespace fs = std::filesystem;
using engine::GraphicsDeviceType;

namespace {

// The tier computed once in this runtime.
struct DeviceTierCache {
    std::optional<DeviceTier> tier;
};

engine::SystemInfo& Info(engine::Runtime& runtime) { return runtime.Get<engine::SystemInfo>(); }

// Resolves links and dots, even where the candidate does not exist yet, then compares whole path
// components, so "/a/bc" is not taken to be inside "/a/b".
bool IsInsideOrSame(const fs::path& candidate, const fs::path& folder) {
    std::error_code error;
    const fs::path c = fs::weakly_canonical(fs::absolute(candidate), error);
    if (error) return false;
    const fs::path f = fs::weakly_canonical(fs::absolute(folder), error);
    if (error) return false;
    auto ci = c.begin();
    for (auto fi = f.begin(); fi != f.end(); ++fi, ++ci) {
        if (fi->empty()) continue;  // a trailing separator
        if (ci == c.end() || *ci != *fi) return false;
    }
    return true;
}

void CopyFolder(const fs::path& source, const fs::path& destination, bool recursive) {
    // Made before the entries are read, so an empty source folder still yields a folder.
    fs::create_directories(destination);
    for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
        // A link to a file passes this test and is copied as the file's contents. Links to folders
        // are not entered, which avoids endless loops.
        if (entry.is_regular_file()) {
            fs::copy_file(entry.path(), destination / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
        } else if (recursive && entry.is_directory() && !entry.is_symlink()) {
            CopyFolder(entry.path(), destination / entry.path().filename(), true);
        }
    }
}

}  // namespace

// The result runs from 0 to 4. For example, 5000 MB with Vulkan gives 3, and 4 processors lower it
// to 2; 3500 MB with an older interface and 8 processors gives 2 - 1 = 1.
DeviceTier SystemUtility::ComputeDeviceTier(int memoryMB, int processorCount, GraphicsDeviceType graphics) {
    const bool modernInterface =
        graphics == GraphicsDeviceType::Direct3D11 || graphics == GraphicsDeviceType::Direct3D12 ||
        graphics == GraphicsDeviceType::Metal || graphics == GraphicsDeviceType::Vulkan;
    const int penalty = modernInterface ? 0 : 1;
    int tier = 0;
    // A size that is not positive gets a middle rating instead of the lowest.
    if (memoryMB <= 0) {
        tier = 2 - penalty;
    } else if (memoryMB < 2048) {
        tier = 0;
    } else if (memoryMB < 3072) {
        tier = 1;
    } else if (memoryMB < 4096) {
        tier = 2 - penalty;
    } else if (memoryMB < 6144) {
        tier = 3 - penalty;
    } else {
        tier = 4 - penalty;
    }
    // A count below 1 leaves the tier alone, and the step never takes it below 1.
    if (processorCount >= 1 && processorCount <= 4 && tier > 1) --tier;
    return static_cast<DeviceTier>(tier);
}

DeviceTier SystemUtility::GetDeviceTier(engine::Runtime& runtime) {
    const engine::SystemInfo& info = Info(runtime);
    return ComputeDeviceTier(info.SystemMemorySize(), info.ProcessorCount(), info.GetGraphicsDeviceType());
}

DeviceTier SystemUtility::CachedDeviceTier(engine::Runtime& runtime) {
    auto& cache = runtime.Get<DeviceTierCache>();
    // Once filled, the value stays even if the system information changes; GetDeviceTier computes
    // it afresh.
    if (!cache.tier) cache.tier = GetDeviceTier(runtime);
    return *cache.tier;
}

engine::DeviceType SystemUtility::CurrentDeviceType(engine::Runtime& runtime) {
    return Info(runtime).GetDeviceType();
}

engine::Platform SystemUtility::CurrentPlatform(engine::Runtime& runtime) {
    return Info(runtime).GetPlatform();
}

void SystemUtility::CopyFileIfMissing(const fs::path& source, const fs::path& destination) {
    // Checked first, so a missing source throws even when the destination already exists.
    if (!fs::is_regular_file(source)) throw FileNotFoundError("File not found: " + source.string());
    std::error_code error;
    if (fs::exists(destination, error)) return;
    // copy_options::none refuses an existing destination, so a file that appears meanwhile survives.
    fs::copy_file(source, destination, fs::copy_options::none, error);
    // A destination that appeared after the check above counts as success.
    if (error && error != std::errc::file_exists)
        throw fs::filesystem_error("Cannot copy file", source, destination, error);
}

void SystemUtility::CopyDirectory(const fs::path& source, const fs::path& destination, bool recursive) {
    if (!fs::is_directory(source))
        throw DirectoryNotFoundError("Folder not found: " + fs::absolute(source).string());
    // Must run before anything is created; otherwise the copy could find its own output among the
    // entries and descend into it.
    if (IsInsideOrSame(destination, source)) {
        throw std::invalid_argument("Cannot copy the folder " + source.string() + " into itself (" +
                                    destination.string() + ")");
    }
    CopyFolder(source, destination, recursive);
}

void SystemUtility::EnsureDirectory(const fs::path& path) {
    if (!fs::is_directory(path)) fs::create_directories(path);
}

std::uintmax_t SystemUtility::SizeOf(const fs::path& path) {
    std::error_code error;
    if (fs::is_regular_file(path, error)) {
        const auto size = fs::file_size(path, error);
        // On failure file_size returns the largest possible value, so the error has to be tested.
        return error ? 0 : size;
    }
    if (!fs::is_directory(path, error)) return 0;
    std::uintmax_t total = 0;
    for (auto it =
             fs::recursive_directory_iterator(path, fs::directory_options::skip_permission_denied, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // Kept apart from the loop's error, so one unreadable file is left out of the sum without
        // ending the walk.
        std::error_code entryError;
        if (it->is_regular_file(entryError)) {
            const auto size = it->file_size(entryError);
            if (!entryError) total += size;
        }
    }
    return total;
}

}  // namespace vexmold
