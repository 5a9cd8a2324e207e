// The moderation service where nothing reviews reports: each report is recorded for inspection.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct ModerationReport {
    std::string reporterId;
    std::string reportedPlayerId;
    std::string reason;
    std::string details;
    double time = 0.0;
};

class ModerationRecorder {
public:
    static constexpr std::size_t kMaxTextLength = 1024;

    // Fails (moderation, invalid argument) without a reported player or reason, on a report about
    // oneself, or with texts over kMaxTextLength bytes.
    void Record(ModerationReport report);
    const std::vector<ModerationReport>& Reports() const { return reports_; }
    void Clear() { reports_.clear(); }

private:
    std::vector<ModerationReport> reports_;
};

}  // namespace engine
