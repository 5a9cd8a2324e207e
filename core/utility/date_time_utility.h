// Date helpers in local time.
#pragma once

#include <chrono>
#include <cstdint>

namespace vexmold {

class DateTimeUtility {
public:
    DateTimeUtility() = delete;

    // Whole years from `date` to today: days / 365.2425 (as a single-precision constant).
    static int YearsSince(std::chrono::local_seconds date);
    static int YearsSince(std::chrono::local_seconds date, std::chrono::local_days today);
    // The local time of 1970-01-01 00:00:00 UTC plus `seconds`.
    static std::chrono::local_seconds FromUnixSeconds(std::int64_t seconds);
    static std::chrono::local_days Today();
};

}  // namespace vexmold
