/*
 * Reads typed values out of a JSON object and gives the caller's fallback wherever the stored type
 * does not fit. The getters look a key up through Find, check its JSON type and only then convert,
 * so a mismatch does not throw. Strings are not parsed into numbers or booleans. GetInt and
 * GetFloat build on their wider counterparts and add a range check.
 */
#include "engine/services/remote_config.h"

#include <cmath>
#include <limits>

namespace engine {

RemoteConfigValues::RemoteConfigValues(nlohmann::json values) : values_(std::move(values)) {
    // Anything but an object, such as null or an array, is replaced by an empty object, so lookups
    // find no key.
    if (!values_.is_object()) values_ = nlohmann::json::object();
}

const nlohmann::json* RemoteConfigValues::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &*it;
}

// A key holding JSON null counts as present, though the typed getters fall back for it.
bool RemoteConfigValues::HasKey(std::string_view key) const { return Find(key) != nullptr; }

std::string RemoteConfigValues::GetString(std::string_view key, std::string_view fallback) const {
    const auto* value = Find(key);
    return value && value->is_string() ? value->get<std::string>() : std::string(fallback);
}

bool RemoteConfigValues::GetBool(std::string_view key, bool fallback) const {
    const auto* value = Find(key);
    return value && value->is_boolean() ? value->get<bool>() : fallback;
}

std::int64_t RemoteConfigValues::GetLong(std::string_view key, std::int64_t fallback) const {
    const auto* value = Find(key);
    if (!value) return fallback;
    if (value->is_number_integer()) {
        // An unsigned value above INT64_MAX would turn negative in the conversion:
        // 9223372036854775808 would read as the lowest int64.
        if (value->is_number_unsigned() && value->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) return fallback;
        return value->get<std::int64_t>();
    }
    return fallback;
}

std::int32_t RemoteConfigValues::GetInt(std::string_view key, std::int32_t fallback) const {
    const auto* value = Find(key);
    if (!value || !value->is_number_integer()) return fallback;
    // The lowest int64 marks a value GetLong could not represent. It lies outside the 32-bit
    // range, so the next check turns it into the caller's fallback.
    const std::int64_t wide = GetLong(key, std::numeric_limits<std::int64_t>::min());
    if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max()) return fallback;
    return static_cast<std::int32_t>(wide);
}

double RemoteConfigValues::GetDouble(std::string_view key, double fallback) const {
    const auto* value = Find(key);
    // Integers are numbers too, so a stored 42 reads as 42.0.
    return value && value->is_number() ? value->get<double>() : fallback;
}

float RemoteConfigValues::GetFloat(std::string_view key, float fallback) const {
    const double wide = GetDouble(key, fallback);
    // The check is made after narrowing, since a finite double need not be finite as a float.
    return std::isfinite(static_cast<float>(wide)) ? static_cast<float>(wide) : fallback;
}

std::string RemoteConfigValues::GetJson(std::string_view key, std::string_view fallback) const {
    const auto* value = Find(key);
    return value && (value->is_object() || value->is_array()) ? value->dump() : std::string(fallback);
}

}  // namespace engine
