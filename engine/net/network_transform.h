// Keeps an object's pose in step across peers. The authority (the server, or the owner when
// OnIsServerAuthoritative answers false) sends the pose once per network tick when it moved past
// a threshold; every other peer blends to each received pose over `interpolationTime`, or jumps
// to it after a teleport. Updates travel unreliably and a stale one is ignored; teleports are
// reliable.
#pragma once

#include <cstdint>

#include "engine/math/math.h"
#include "engine/net/network_behaviour.h"

namespace engine {

class NetworkTransform : public NetworkBehaviour {
public:
    float positionThreshold = 0.001f;
    float rotAngleThreshold = 0.01f;  // degrees
    float scaleThreshold = 0.01f;
    bool interpolate = true;
    float interpolationTime = 0.1f;  // unscaled seconds
    bool inLocalSpace = false;       // send the local pose rather than the world pose

    bool IsServerAuthoritative() const { return OnIsServerAuthoritative(); }
    // This peer decides the pose.
    bool CanCommitToTransform() const;
    // World position and rotation, local scale. On the authority the jump reaches the other peers
    // without blending; elsewhere it places the object here and restarts the blending from there.
    void Teleport(const Vec3& position, const Quat& rotation, const Vec3& scale);

    struct State {
        std::uint32_t sequence = 0;
        std::uint8_t flags = 0;
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
        void NetworkSerialize(BufferSerializer& s);
    };

protected:
    virtual bool OnIsServerAuthoritative() const { return true; }
    // Called after a pose received from the authority was applied.
    virtual void OnTransformUpdated() {}

    void Update() override;
    void OnNetworkSpawn() override;
    void OnNetworkTick() override;
    void OnOwnershipChanged(std::uint64_t previous, std::uint64_t current) override;

private:
    void StateServerRpc(State state, ServerRpcParams params = {});
    void StateClientRpc(State state, ClientRpcParams params = {});
    void TeleportServerRpc(State state, ServerRpcParams params = {});
    void TeleportClientRpc(State state, ClientRpcParams params = {});

    State Capture() const;
    void ApplyPose(const Vec3& position, const Quat& rotation, const Vec3& scale, bool local);
    bool MovedSince(const State& sent, const State& now) const;
    void Publish(State state);
    void Receive(const State& state);
    ClientRpcParams OtherClients() const;

    std::uint32_t sequence_ = 0;
    State lastSent_;
    bool haveReceived_ = false;
    std::uint32_t lastReceived_ = 0;
    bool blending_ = false;
    double blendStart_ = 0.0;
    State from_;
    State to_;

    RemoteCalls<NetworkTransform> remoteCalls{
        this, ServerRpc<&NetworkTransform::StateServerRpc>{.delivery = NetworkDelivery::Unreliable},
        ClientRpc<&NetworkTransform::StateClientRpc>{.delivery = NetworkDelivery::Unreliable},
        ServerRpc<&NetworkTransform::TeleportServerRpc>{}, ClientRpc<&NetworkTransform::TeleportClientRpc>{}};
};

}  // namespace engine
