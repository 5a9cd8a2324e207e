// The timings of lobby membership recovery and event re-subscription: the recovery window, the
// margin a probe needs, the pause after an unconfirmed recovery, and the two back-off curves.
#pragma once

#include <algorithm>
#include <cstdint>

namespace vexmold {

class LobbyRetryTimings {
public:
    LobbyRetryTimings() = delete;

    static constexpr double RECOVERY_WINDOW = 40.0;
    static constexpr double PROBE_MARGIN = 5.0 + 5.0;
    static constexpr double RECOVERY_PAUSE = 15.0;
    static constexpr double READ_SPACING = 1.1;
    static constexpr float HEARTBEAT_PERIOD = 10.0f;
    static constexpr float MEMBERSHIP_PERIOD = 15.0f;
    static constexpr double FOCUS_THROTTLE = 1.0;
    static constexpr double REFRESH_WARNING_INTERVAL = 30.0;

    // 1000, 2000, 4000 ms plus the jitter after the first three failed probes, then 5000.
    static std::int32_t RecoveryBackoffMs(std::int32_t retry, std::int32_t jitter) {
        const double base = static_cast<double>(1 << std::clamp(retry, 0, 3)) * 1000.0 + jitter;
        return static_cast<std::int32_t>(std::min(5000.0, base));
    }
    // Whether a probe may still start (or start waiting) before the deadline.
    static bool HasProbeTime(double now, double deadline) { return deadline >= now + 5.0 + 5.0; }
    // 1, 2, 4, 8, 16 s, then 30 s for every later attempt, plus the jitter.
    static std::int32_t SubscriptionBackoffMs(std::int32_t retry, std::int32_t jitter) {
        return std::min(30000, 1000 * (1 << std::clamp(retry, 0, 5))) + jitter;
    }
};

}  // namespace vexmold
