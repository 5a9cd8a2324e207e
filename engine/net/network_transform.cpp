/*
 * Reads the pose on the peer that decides it, sends it through remote calls and applies or blends
 * it on the others. OnNetworkTick and Teleport hand a captured pose to Publish, which goes
 * straight to the other clients from the server and through the server from an owning client.
 * Incoming poses pass through Receive, which drops unusable and stale ones and then either applies
 * the pose or sets up a blend that Update plays out frame by frame. Sequence numbers order poses
 * from one authority, so the receiving side is reset on spawn and on a change of owner.
 */
#include "engine/net/network_transform.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/net/network_manager.h"
#include "engine/net/network_object.h"
#include "engine/runtime/runtime.h"

namespace engine {

namespace {
// Separate bits of State::flags. They travel with the pose, so sender and receiver must agree on
// them.
constexpr std::uint8_t kTeleport = 1;
constexpr std::uint8_t kLocalSpace = 2;

// Compares through the signed difference so that the order survives wrap-around: 1 against
// 0xFFFFFFFF gives 2, which is newer. Equal numbers give 0 and count as not newer.
bool Newer(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b) > 0; }

float AngleDegrees(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence the absolute value. Rounding can lift the dot product
    // just above 1, where acos gives NaN, so it is capped. A 90 degree turn has a dot of about
    // 0.707, and twice its acos is 90 again.
    const float dot = std::min(1.0f, std::abs(glm::dot(a, b)));
    return glm::degrees(2.0f * std::acos(dot));
}

bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A received pose must be one the transform can take: finite, with a usable rotation.
bool IsUsable(const NetworkTransform::State& state) {
    const Quat& q = state.rotation;
    // The last test turns away a rotation of almost zero length, which describes no direction.
    return IsFinite(state.position) && IsFinite(state.scale) && std::isfinite(q.x) && std::isfinite(q.y) &&
           std::isfinite(q.z) && std::isfinite(q.w) && glm::dot(q, q) > 1e-6f;
}

// The largest change along a single axis, not the distance: (0.0008, 0.0008, 0) gives 0.0008 and
// stays under a threshold of 0.001.
float MaxDifference(const Vec3& a, const Vec3& b) {
    const Vec3 d = glm::abs(a - b);
    return std::max({d.x, d.y, d.z});
}
}  // namespace

void NetworkTransform::State::NetworkSerialize(BufferSerializer& s) {
    // The order of these calls is the order on the wire, so it has to be the same on all peers.
    s.SerializeValue(sequence);
    s.SerializeValue(flags);
    s.SerializeValue(position);
    s.SerializeValue(rotation);
    s.SerializeValue(scale);
}

bool NetworkTransform::CanCommitToTransform() const {
    if (!IsSpawned()) return false;
    return IsServerAuthoritative() ? IsServer() : IsOwner();
}

// Scale is local in both modes. The sequence stays 0 here; whoever sends the state numbers it.
NetworkTransform::State NetworkTransform::Capture() const {
    const Transform* transform = GetTransform();
    State state;
    state.flags = inLocalSpace ? kLocalSpace : 0;
    state.position = inLocalSpace ? transform->LocalPosition() : transform->Position();
    state.rotation = inLocalSpace ? transform->LocalRotation() : transform->Rotation();
    state.scale = transform->LocalScale();
    return state;
}

void NetworkTransform::ApplyPose(const Vec3& position, const Quat& rotation, const Vec3& scale, bool local) {
    Transform* transform = GetTransform();
    if (local) {
        transform->SetLocalPosition(position);
        transform->SetLocalRotation(rotation);
    } else {
        transform->SetPositionAndRotation(position, rotation);
    }
    transform->SetLocalScale(scale);
}

bool NetworkTransform::MovedSince(const State& sent, const State& now) const {
    // Positions in different spaces cannot be compared, so a switch of inLocalSpace alone counts
    // as a move.
    if ((sent.flags & kLocalSpace) != (now.flags & kLocalSpace)) return true;
    return MaxDifference(sent.position, now.position) > positionThreshold ||
           AngleDegrees(sent.rotation, now.rotation) > rotAngleThreshold ||
           MaxDifference(sent.scale, now.scale) > scaleThreshold;
}

// Leaves out those who already have the pose: the host's own client, and under owner authority the
// owner it came from.
ClientRpcParams NetworkTransform::OtherClients() const {
    std::vector<std::uint64_t> except;
    if (const NetworkManager* manager = GetNetworkManager(); manager && manager->IsClient()) {
        except.push_back(manager->LocalClientId());
    }
    if (!IsServerAuthoritative()) except.push_back(OwnerClientId());
    return ClientRpcParams::AllExcept(std::move(except));
}

void NetworkTransform::OnNetworkSpawn() {
    // The spawn pose is the baseline, so an object that stays still sends nothing.
    lastSent_ = Capture();
    haveReceived_ = false;
    blending_ = false;
}

void NetworkTransform::OnOwnershipChanged(std::uint64_t, std::uint64_t) {
    // Another peer may be the authority now; its sequence starts afresh.
    haveReceived_ = false;
    // Drops a blend towards the previous authority's pose.
    blending_ = false;
    lastSent_ = Capture();
}

void NetworkTransform::OnNetworkTick() {
    if (!CanCommitToTransform()) return;
    State now = Capture();
    // Compares with the last pose sent, not the last tick, so slow drift adds up: at 0.0006 per
    // tick and a threshold of 0.001, the second tick sends.
    if (!MovedSince(lastSent_, now)) return;
    now.sequence = ++sequence_;
    Publish(now);
}

void NetworkTransform::Publish(State state) {
    // Recorded for teleports too, so the next tick does not send the same jump again as an
    // ordinary move.
    lastSent_ = state;
    const bool teleport = (state.flags & kTeleport) != 0;
    if (IsServer()) {
        ClientRpcParams params = OtherClients();
        if (teleport) {
            TeleportClientRpc(state, params);
        } else {
            StateClientRpc(state, params);
        }
        return;
    }
    ServerRpcParams params;
    if (teleport) {
        TeleportServerRpc(state, params);
    } else {
        StateServerRpc(state, params);
    }
}

void NetworkTransform::Teleport(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    ApplyPose(position, rotation, scale, false);
    blending_ = false;
    if (!CanCommitToTransform()) return;
    // Captured again after applying, because the arguments are in world space while the sent pose
    // follows inLocalSpace.
    State state = Capture();
    state.flags |= kTeleport;
    state.sequence = ++sequence_;
    Publish(state);
}

void NetworkTransform::Receive(const State& state) {
    if (CanCommitToTransform()) return;
    // Checked before the sequence is recorded, so a refused pose cannot make later good ones look
    // stale.
    if (!IsUsable(state)) {
        Log::Warning("Refused a pose for '{}' that is not finite", GetGameObject()->Name());
        return;
    }
    // The first pose after a reset is taken whatever its number. Teleports share the numbering, so
    // an ordinary pose sent before a jump but arriving after it is dropped.
    if (haveReceived_ && !Newer(state.sequence, lastReceived_)) return;
    haveReceived_ = true;
    lastReceived_ = state.sequence;
    const bool local = (state.flags & kLocalSpace) != 0;
    // A blend time of zero must be handled here, since Update divides by it.
    if ((state.flags & kTeleport) != 0 || !interpolate || interpolationTime <= 0.0f) {
        blending_ = false;
        ApplyPose(state.position, state.rotation, state.scale, local);
        OnTransformUpdated();
        return;
    }
    const Transform* transform = GetTransform();
    from_ = state;
    // Starts from where the object is now, in the space of the received pose, so a pose arriving
    // in mid-blend causes no jump.
    from_.position = local ? transform->LocalPosition() : transform->Position();
    from_.rotation = local ? transform->LocalRotation() : transform->Rotation();
    from_.scale = transform->LocalScale();
    to_ = state;
    blendStart_ = GetRuntime().GetTime().UnscaledTime();
    blending_ = true;
}

void NetworkTransform::Update() {
    if (!blending_) return;
    // This peer may have become the authority during the blend, which would then overwrite its own
    // moves.
    if (CanCommitToTransform()) {
        blending_ = false;
        return;
    }
    const double elapsed = GetRuntime().GetTime().UnscaledTime() - blendStart_;
    // 0.05 s into a 0.1 s blend gives 0.5; a late frame at 0.13 s is held at 1 and lands exactly
    // on the target.
    const float t = std::clamp(static_cast<float>(elapsed / interpolationTime), 0.0f, 1.0f);
    const bool local = (to_.flags & kLocalSpace) != 0;
    if (t >= 1.0f) {
        blending_ = false;
        ApplyPose(to_.position, to_.rotation, to_.scale, local);
    } else {
        ApplyPose(glm::mix(from_.position, to_.position, t), glm::slerp(from_.rotation, to_.rotation, t),
                  glm::mix(from_.scale, to_.scale, t), local);
    }
    OnTransformUpdated();
}

void NetworkTransform::StateServerRpc(State state, ServerRpcParams params) {
    // Publish calls this on the owning client; what follows the check is the server's part.
    if (!RunsHere<&NetworkTransform::StateServerRpc>(params, state)) return;
    if (IsServerAuthoritative()) {
        Log::Warning("Client {} sent a pose for '{}', whose pose the server decides",
                     params.receive.senderClientId, GetGameObject()->Name());
        return;
    }
    // Receive would refuse the pose too, but only for this peer; returning here also keeps it from
    // being relayed.
    if (!IsUsable(state)) {
        Log::Warning("Client {} sent a pose for '{}' that is not finite", params.receive.senderClientId,
                     GetGameObject()->Name());
        return;
    }
    // Keeps the flag in line with the call it came by: a pose sent as an ordinary update is
    // blended, not jumped to.
    state.flags &= static_cast<std::uint8_t>(~kTeleport);
    Receive(state);
    // The owner's sequence number is passed on unchanged, so receivers do their own check for
    // stale poses.
    StateClientRpc(state, OtherClients());
}

void NetworkTransform::StateClientRpc(State state, ClientRpcParams params) {
    if (!RunsHere<&NetworkTransform::StateClientRpc>(params, state)) return;
    Receive(state);
}

void NetworkTransform::TeleportServerRpc(State state, ServerRpcParams params) {
    if (!RunsHere<&NetworkTransform::TeleportServerRpc>(params, state)) return;
    if (IsServerAuthoritative()) {
        Log::Warning("Client {} teleported '{}', whose pose the server decides",
                     params.receive.senderClientId, GetGameObject()->Name());
        return;
    }
    if (!IsUsable(state)) {
        Log::Warning("Client {} teleported '{}' to a pose that is not finite", params.receive.senderClientId,
                     GetGameObject()->Name());
        return;
    }
    // The counterpart of clearing the flag in StateServerRpc: whatever arrives by this call is
    // applied as a jump.
    state.flags |= kTeleport;
    Receive(state);
    TeleportClientRpc(state, OtherClients());
}

void NetworkTransform::TeleportClientRpc(State state, ClientRpcParams params) {
    if (!RunsHere<&NetworkTransform::TeleportClientRpc>(params, state)) return;
    Receive(state);
}

}  // namespace engine
