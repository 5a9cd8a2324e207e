/*
 * Validates a report before storing it, so a refused one leaves the list as it was.
 */
#include "engine/services/moderation_recorder.h"

#include "engine/services/service_error.h"

namespace engine {

void ModerationRecorder::Record(ModerationReport report) {
    // Lengths are in bytes and the limit itself is allowed: a reason of 1024 bytes passes, one of
    // 1025 fails.
    const bool bad = report.reportedPlayerId.empty() || report.reason.empty() ||
                     report.reportedPlayerId == report.reporterId || report.reason.size() > kMaxTextLength ||
                     report.details.size() > kMaxTextLength || report.reportedPlayerId.size() > kMaxTextLength;
    if (bad) {
        throw ServiceError::Of(ServiceId::Moderation, ServiceReason::InvalidArgument,
                               "a report names another player and a reason");
    }
    reports_.push_back(std::move(report));
}

}  // namespace engine
