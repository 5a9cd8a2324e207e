// Identifiers the embedded services hand out: unguessable tokens from the secure random source,
// and a player id that stays the same for a profile name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// `length` characters of [0-9a-z] minus lookalikes (32 symbols), from secure random bytes.
std::string SecureToken(std::size_t length);
// `length` characters of [A-Z0-9] minus lookalikes, for codes that people type.
std::string SecureCode(std::size_t length);
// A player id derived from the profile name: stable across runs, distinct per profile.
std::string StablePlayerId(std::string_view profile);

}  // namespace engine
