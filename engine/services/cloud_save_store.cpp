/*
 * Stores each player's key-value texts in nested maps, checking keys and sizes only when saving.
 * Loading skips what is missing, whereas deleting a missing key is an error.
 */
#include "engine/services/cloud_save_store.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/services/service_error.h"

namespace engine {
namespace {

// Allows 1 to 255 ASCII letters, digits, '_', '-' and '.', so "slot-1.a" passes and "slot 1" does
// not. Explicit ranges keep the result independent of the locale.
bool IsValidKey(const std::string& key) {
    return !key.empty() && key.size() <= CloudSaveStore::kMaxKeyLength &&
           std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
                      c == '.';
           });
}

}  // namespace

void CloudSaveStore::Save(const std::string& playerId, const std::map<std::string, std::string>& values) {
    // Every entry is checked before the first write; merging the two loops would leave earlier
    // keys saved when a later one is refused.
    for (const auto& [key, value] : values) {
        if (!IsValidKey(key)) {
            throw ServiceError::Of(ServiceId::CloudSave, ServiceReason::InvalidArgument,
                                   fmt::format("cloud save key '{}' is not allowed", key));
        }
        if (value.size() > kMaxValueLength) {
            throw ServiceError::Of(ServiceId::CloudSave, ServiceReason::InvalidArgument,
                                   fmt::format("cloud save value '{}' is over {} bytes", key, kMaxValueLength));
        }
    }
    // Creates the player's map on first use, even for an empty save. Keys not named in this save
    // keep their values.
    auto& stored = players_[playerId];
    for (const auto& [key, value] : values) stored[key] = value;
}

std::map<std::string, std::string> CloudSaveStore::Load(const std::string& playerId, const std::set<std::string>& keys) const {
    auto it = players_.find(playerId);
    if (it == players_.end()) return {};
    if (keys.empty()) return it->second;
    std::map<std::string, std::string> out;
    for (const auto& key : keys) {
        if (auto value = it->second.find(key); value != it->second.end()) out.emplace(key, value->second);
    }
    return out;
}

void CloudSaveStore::Delete(const std::string& playerId, const std::string& key) {
    auto it = players_.find(playerId);
    // An unknown player and an unknown key give the same error. The player's map stays after its
    // last key goes.
    if (it == players_.end() || it->second.erase(key) == 0) {
        throw ServiceError::Of(ServiceId::CloudSave, ServiceReason::CloudSaveKeyNotFound,
                               fmt::format("cloud save key '{}' not found", key));
    }
}

}  // namespace engine
