// Stopwatches kept by name, for timing code sections in the log. One set per runtime, read from
// the runtime's monotonic clock (engine::RealClock), so tests can drive it.
#pragma once

#include <map>
#include <string>

#include "engine/time/monotonic_clock.h"

namespace engine {
class Runtime;
}

namespace vexmold {

class NamedStopwatches {
public:
    // Starts a stopwatch of that name on the runtime; one log line and nothing else when one of
    // that name is already running there.
    static void StartTimer(engine::Runtime& runtime, const std::string& name);
    // Logs the name and the whole milliseconds since its start and removes the stopwatch; one
    // log line naming it when there is none of that name.
    static void StopTimer(engine::Runtime& runtime, const std::string& name);

    // The stopwatches of one runtime.
    struct Store {
        std::map<std::string, engine::MonotonicClock::Duration, std::less<>> started;
    };
};

}  // namespace vexmold
