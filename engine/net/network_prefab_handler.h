// Lets a component take over how a network template's instances are made and unmade on this
// peer (a different template for the local player, pooling): the network layer then calls the
// handler instead of instantiating the template or destroying the instance itself.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>

#include "engine/math/math.h"
#include "engine/net/network_config.h"

namespace engine {

class NetworkObject;

class INetworkPrefabInstanceHandler {
public:
    virtual ~INetworkPrefabInstanceHandler() = default;
    // A new instance for a spawn of the template, at the pose given; null when it cannot make one.
    virtual NetworkObject* Instantiate(std::uint64_t ownerClientId, const Vec3& position,
                                       const Quat& rotation) = 0;
    virtual void Destroy(NetworkObject* networkObject) = 0;
};

class NetworkPrefabHandler {
public:
    // The handler must stay alive until it is removed.
    void AddHandler(std::string_view templateName, INetworkPrefabInstanceHandler* handler) {
        handlers_[NetworkPrefabs::IdOf(templateName)] = handler;
    }
    bool RemoveHandler(std::string_view templateName) {
        return handlers_.erase(NetworkPrefabs::IdOf(templateName)) > 0;
    }
    INetworkPrefabInstanceHandler* Find(std::uint32_t templateId) const {
        auto it = handlers_.find(templateId);
        return it == handlers_.end() ? nullptr : it->second;
    }
    INetworkPrefabInstanceHandler* Find(std::string_view templateName) const {
        return Find(NetworkPrefabs::IdOf(templateName));
    }

private:
    std::map<std::uint32_t, INetworkPrefabInstanceHandler*> handlers_;
};

}  // namespace engine
