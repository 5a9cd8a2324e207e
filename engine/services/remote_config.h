// Remote configuration: the values the service holds, and the fetched copy a client reads with
// typed getters that fall back to the caller's default when a key is absent or of another type.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class RemoteConfigValues {
public:
    RemoteConfigValues() = default;
    explicit RemoteConfigValues(nlohmann::json values);

    bool HasKey(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    bool GetBool(std::string_view key, bool fallback = false) const;
    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
    std::int64_t GetLong(std::string_view key, std::int64_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    double GetDouble(std::string_view key, double fallback = 0.0) const;
    // The JSON text of an object or array value.
    std::string GetJson(std::string_view key, std::string_view fallback = "{}") const;
    const nlohmann::json& All() const { return values_; }

private:
    const nlohmann::json* Find(std::string_view key) const;
    nlohmann::json values_ = nlohmann::json::object();
};

// What the service holds; clients see it after their next fetch.
class RemoteConfigStore {
public:
    void Set(const std::string& key, nlohmann::json value) { values_[key] = std::move(value); }
    void Remove(const std::string& key) { values_.erase(key); }
    void Clear() { values_ = nlohmann::json::object(); }
    RemoteConfigValues Snapshot() const { return RemoteConfigValues(values_); }

private:
    nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace engine
