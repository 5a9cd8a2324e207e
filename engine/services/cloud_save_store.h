// Cloud save: each player's own texts under keys. Refusals throw ServiceError (cloud save).
#pragma once

#include <map>
#include <set>
#include <string>

namespace engine {

class CloudSaveStore {
public:
    static constexpr std::size_t kMaxKeyLength = 255;
    static constexpr std::size_t kMaxValueLength = 1024 * 1024;

    // Writes all the values or, when one key or value is not allowed, none of them.
    void Save(const std::string& playerId, const std::map<std::string, std::string>& values);
    // The values of the asked keys that exist; all keys when `keys` is empty.
    std::map<std::string, std::string> Load(const std::string& playerId, const std::set<std::string>& keys) const;
    void Delete(const std::string& playerId, const std::string& key);
    void DeletePlayer(const std::string& playerId) { players_.erase(playerId); }

private:
    std::map<std::string, std::map<std::string, std::string>> players_;
};

}  // namespace engine
