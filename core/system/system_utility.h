// The device's performance tier (computed once per run), the build's device type and platform,
// and the file operations that the content and start-up code share.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "engine/system/system_info.h"

namespace engine {
class Runtime;
}

namespace vexmold {

enum class DeviceTier { VeryLow = 0, Low = 1, Medium = 2, High = 3, VeryHigh = 4 };

class FileNotFoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DirectoryNotFoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SystemUtility {
public:
    // The tier of a device with `memoryMB` of memory (0 or less: not reported), `processorCount`
    // processors (0: not reported) and the given graphics interface.
    static DeviceTier ComputeDeviceTier(int memoryMB, int processorCount,
                                        engine::GraphicsDeviceType graphics);
    // The tier from the runtime's readings of the machine, now.
    static DeviceTier GetDeviceTier(engine::Runtime& runtime);
    // The tier computed on first use in this run of the runtime, kept from then on.
    static DeviceTier CachedDeviceTier(engine::Runtime& runtime);
    static bool IsLowEnd(engine::Runtime& runtime) { return CachedDeviceTier(runtime) < DeviceTier::Medium; }

    static engine::DeviceType CurrentDeviceType(engine::Runtime& runtime);
    static bool IsDeviceType(engine::Runtime& runtime, engine::DeviceType type) {
        return CurrentDeviceType(runtime) == type;
    }
    static engine::Platform CurrentPlatform(engine::Runtime& runtime);

    // Copies `source` to `destination` unless the destination exists; never overwrites.
    // Throws FileNotFoundError when `source` is not a file.
    static void CopyFileIfMissing(const std::filesystem::path& source,
                                  const std::filesystem::path& destination);
    // Creates `destination` and copies every file of `source` into it, overwriting; with
    // `recursive`, every sub-folder likewise (folder links are not followed). Throws
    // DirectoryNotFoundError for a missing source and std::invalid_argument for a destination
    // that is the source or lies inside it.
    static void CopyDirectory(const std::filesystem::path& source, const std::filesystem::path& destination,
                              bool recursive);
    static void EnsureDirectory(const std::filesystem::path& path);
    // A file: its length; a folder: the lengths of all files below it added up; else 0.
    static std::uintmax_t SizeOf(const std::filesystem::path& path);
};

}  // namespace vexmold
