// Connection approval: the server hands each new client's payload to a callback, which fills the
// response at once or marks it pending and answers later (from a task, say). The server keeps
// the client pending until the response stops being pending or the client times out.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace engine {

struct ConnectionApprovalRequest {
    std::vector<std::uint8_t> Payload;
    std::uint64_t ClientNetworkId = 0;
};

struct ConnectionApprovalResponse {
    bool Approved = false;
    // While true the server waits; set it false (with Approved) to answer.
    bool Pending = false;
    bool CreatePlayerObject = false;
    std::optional<Vec3> Position;
    std::optional<Quat> Rotation;
    // Sent to a rejected client when not empty.
    std::string Reason;
};

using ConnectionApprovalCallback = std::function<void(
    const ConnectionApprovalRequest& request, const std::shared_ptr<ConnectionApprovalResponse>& response)>;

}  // namespace engine
