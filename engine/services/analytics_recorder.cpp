/*
 * Appends events to a bounded list and counts them by exact name.
 */
#include "engine/services/analytics_recorder.h"

#include <algorithm>

namespace engine {

void AnalyticsRecorder::Record(AnalyticsEvent event) {
    // Trimming comes before the append: with 10000 stored, 10000 - 10000 + 1 = 1 oldest event
    // goes, and the list ends at 10000 again.
    if (events_.size() >= kMaxEvents) events_.erase(events_.begin(), events_.begin() + (events_.size() - kMaxEvents + 1));
    events_.push_back(std::move(event));
}

int AnalyticsRecorder::Count(std::string_view name) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const AnalyticsEvent& e) { return e.name == name; }));
}

}  // namespace engine
