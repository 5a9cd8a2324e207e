/*
 * Converts Unix time to local calendar time and counts whole years from a date. Today feeds the
 * current clock through FromUnixSeconds, so both use the same time zone rules.
 */
#include "core/utility/date_time_utility.h"

#include <ctime>

namespace vexmold {

namespace {
// 365.2425 as the nearest single-precision value, divided in double precision.
constexpr double kDaysPerYear = static_cast<double>(365.2425f);
}  // namespace

// The cast drops the fraction: 365 days give 0 and 366 give 1. A date less than a year ahead also
// gives 0, and later ones give negative counts.
int DateTimeUtility::YearsSince(std::chrono::local_seconds date, std::chrono::local_days today) {
    const std::chrono::duration<double, std::chrono::days::period> days = today - date;
    return static_cast<int>(days.count() / kDaysPerYear);
}

int DateTimeUtility::YearsSince(std::chrono::local_seconds date) { return YearsSince(date, Today()); }

std::chrono::local_seconds DateTimeUtility::FromUnixSeconds(std::int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    // If the conversion fails, the seconds are used unchanged, without a zone offset.
    if (!localtime_r(&time, &local)) return std::chrono::local_seconds{std::chrono::seconds{seconds}};
    // The C structure counts years from 1900 and months from 0, hence the two additions.
    const std::chrono::year_month_day date{std::chrono::year{local.tm_year + 1900},
                                           std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                           std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
    return std::chrono::local_days{date} + std::chrono::hours{local.tm_hour} + std::chrono::minutes{local.tm_min} +
           std::chrono::seconds{local.tm_sec};
}

std::chrono::local_days DateTimeUtility::Today() {
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Rounds down to local midnight.
    return std::chrono::floor<std::chrono::days>(FromUnixSeconds(now));
}

}  // namespace vexmold
