/*
 * Keeps the registered templates in a map keyed by a hash of their name. Because two names can
 * share a hash, lookups by name also compare the stored name, while FindById relies on Add having
 * refused clashes.
 */
#include "engine/net/network_config.h"

#include "engine/log/log.h"

namespace engine {

std::uint32_t NetworkPrefabs::IdOf(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        // The cast stops sign extension where char is signed: the byte 0xC3 would otherwise become
        // 0xFFFFFFC3 and give another id on such platforms.
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

bool NetworkPrefabs::Add(Prefab prefab) {
    if (prefab.name.empty()) {
        Log::Error("A network template needs a name");
        return false;
    }
    const std::uint32_t id = IdOf(prefab.name);
    if (auto it = byId_.find(id); it != byId_.end()) {
        if (it->second.name == prefab.name) {
            Log::Error("The network template '{}' is already registered", prefab.name);
        } else {
            Log::Error("The network templates '{}' and '{}' have the same id; rename one", prefab.name,
                       it->second.name);
        }
        return false;
    }
    byId_.emplace(id, std::move(prefab));
    return true;
}

bool NetworkPrefabs::Remove(std::string_view name) {
    auto it = byId_.find(IdOf(name));
    // Without the name test, removing an unregistered name could erase another template with the
    // same id.
    if (it == byId_.end() || it->second.name != name) return false;
    byId_.erase(it);
    return true;
}

const Prefab* NetworkPrefabs::Find(std::string_view name) const {
    const Prefab* prefab = FindById(IdOf(name));
    return prefab && prefab->name == name ? prefab : nullptr;
}

const Prefab* NetworkPrefabs::FindById(std::uint32_t id) const {
    auto it = byId_.find(id);
    // The pointer refers into the map and stays valid until that template is removed or the map is
    // destroyed or assigned to.
    return it == byId_.end() ? nullptr : &it->second;
}

}  // namespace engine
