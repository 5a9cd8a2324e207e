/*
 * Reads memory and processor counts through sysconf when constructed, and picks the platform by
 * preprocessor at build time.
 */
#include "engine/system/system_info.h"

#include <unistd.h>

namespace engine {

SystemInfo::SystemInfo() : memoryMB_(ReadSystemMemoryMB()), processorCount_(ReadProcessorCount()) {}

int SystemInfo::ReadSystemMemoryMB() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf gives -1 for a value it cannot tell.
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before multiplying, so a 32-bit long cannot overflow: 4194304 pages of 4096 bytes
    // give 16384.
    const long long megabytes = static_cast<long long>(pages) * pageSize / (1024LL * 1024LL);
    return megabytes > 0x7fffffffLL ? 0x7fffffff : static_cast<int>(megabytes);
}

int SystemInfo::ReadProcessorCount() {
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<int>(count) : 0;
}

Platform SystemInfo::GetPlatform() const {
#if defined(_WIN32)
    return Platform::Windows;
#elif defined(__APPLE__)
    return Platform::MacOS;
#elif defined(__ANDROID__)
    return Platform::Android;
#else
    return Platform::Linux;
#endif
}

}  // namespace engine
