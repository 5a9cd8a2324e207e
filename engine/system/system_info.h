// What the game may know about the machine and the build: memory, processors, graphics interface,
// platform, and the device type (a setting of the runtime). One per runtime: runtime.Get<SystemInfo>().
#pragma once

namespace engine {

enum class GraphicsDeviceType { Null, OpenGLCore, OpenGLES3, Vulkan, Metal, Direct3D11, Direct3D12 };
enum class DeviceType { Unknown = 0, Handheld = 1, Console = 2, Desktop = 3 };
enum class Platform { Linux, Windows, MacOS, Android, IOS };

class SystemInfo {
public:
    // Reads the machine's values; the device type starts as Desktop (this build's mouse and keyboard).
    SystemInfo();

    // Megabytes of system memory; 0 or less when the machine does not say.
    int SystemMemorySize() const { return memoryMB_; }
    // Logical processors; 0 when the machine does not say.
    int ProcessorCount() const { return processorCount_; }
    GraphicsDeviceType GetGraphicsDeviceType() const { return graphics_; }
    DeviceType GetDeviceType() const { return deviceType_; }
    Platform GetPlatform() const;

    // Tests and device simulation replace the readings.
    void SetSystemMemorySize(int megabytes) { memoryMB_ = megabytes; }
    void SetProcessorCount(int count) { processorCount_ = count; }
    void SetGraphicsDeviceType(GraphicsDeviceType type) { graphics_ = type; }
    void SetDeviceType(DeviceType type) { deviceType_ = type; }

    static int ReadSystemMemoryMB();
    static int ReadProcessorCount();

private:
    int memoryMB_;
    int processorCount_;
    // The renderer of this build draws with OpenGL 3.3 core.
    GraphicsDeviceType graphics_ = GraphicsDeviceType::OpenGLCore;
    DeviceType deviceType_ = DeviceType::Desktop;
};

}  // namespace engine
