// The analytics service where nothing collects: each custom event is recorded for inspection.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using AnalyticsValue = std::variant<std::int64_t, double, std::string, bool>;

struct AnalyticsEvent {
    std::string playerId;
    std::string name;
    std::map<std::string, AnalyticsValue> parameters;
    double time = 0.0;
};

class AnalyticsRecorder {
public:
    // The oldest events are dropped beyond this many, so a long run stays bounded.
    static constexpr std::size_t kMaxEvents = 10000;

    void Record(AnalyticsEvent event);
    const std::vector<AnalyticsEvent>& Events() const { return events_; }
    int Count(std::string_view name) const;
    void Clear() { events_.clear(); }

private:
    std::vector<AnalyticsEvent> events_;
};

}  // namespace engine
