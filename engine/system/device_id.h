// The device's unique identifier: a hash of the machine's id (/etc/machine-id), else a random id
// kept in the data folder so it survives restarts. Binds files to the device; never logged.
// One per runtime: runtime.Get<DeviceId>().
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class Runtime;

class DeviceId {
public:
    static constexpr const char* kMachineIdFile = "/etc/machine-id";
    static constexpr const char* kFileName = "device_id";

    explicit DeviceId(Runtime& runtime);

    // Worked out on first use: 64 lower-case hexadecimal digits.
    const std::string& Value();

    // Device simulation and tests stand in another device.
    void SetValue(std::string value) { value_ = std::move(value); }

    // The id from `machineIdFile` when it holds an id; else the one kept in `keptFile`, made and
    // written there when missing or malformed. A kept id that cannot be written lasts this run.
    static std::string Resolve(const std::filesystem::path& machineIdFile,
                               const std::filesystem::path& keptFile);

private:
    Runtime& runtime_;
    std::string value_;
};

}  // namespace engine
