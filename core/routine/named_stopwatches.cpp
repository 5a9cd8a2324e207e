/*
 * Keeps start times by name in a store held by the runtime and logs the time passed when a
 * stopwatch is stopped.
 */
#include "core/routine/named_stopwatches.h"

#include <chrono>

#include "engine/log/log.h"
#include "engine/runtime/runtime.h"

namespace vexmold {

void NamedStopwatches::StartTimer(engine::Runtime& runtime, const std::string& name) {
    auto& started = runtime.Get<Store>().started;
    // A repeated start keeps the first start time.
    if (started.contains(name)) {
        engine::Log::Warning("Stopwatch '{}' is already running", name);
        return;
    }
    started.emplace(name, runtime.Get<engine::RealClock>().Now());
}

void NamedStopwatches::StopTimer(engine::Runtime& runtime, const std::string& name) {
    auto& started = runtime.Get<Store>().started;
    const auto it = started.find(name);
    if (it == started.end()) {
        engine::Log::Warning("No stopwatch named '{}' is running", name);
        return;
    }
    // Read before the erase, which invalidates the iterator.
    const auto elapsed = runtime.Get<engine::RealClock>().Now() - it->second;
    started.erase(it);
    // The cast cuts off fractions: 1750.9 ms is logged as 1750.
    engine::Log::Info("Stopwatch '{}': {} ms", name,
                      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

}  // namespace vexmold
