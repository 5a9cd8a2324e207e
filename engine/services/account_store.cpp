/*
 * Keeps player accounts and the access tokens that stand for them, in memory. Signing in creates
 * the account when needed and issues a token, which stays valid until sign-out or until the
 * account is deleted. Display names are made unique by a random four-digit number after a
 * separator, checked against the names of all accounts.
 */
#include "engine/services/account_store.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>
#include <openssl/rand.h>

#include "engine/services/service_error.h"
#include "engine/services/service_ids.h"

namespace engine {
namespace {

constexpr std::size_t kTokenLength = 40;

int RandomDiscriminator() {
    std::array<unsigned char, 2> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) throw std::runtime_error("secure random source failed");
    // Two bytes form 0 to 65535, cut to 0 to 9999: bytes 0xFF 0xFF give 65535, then 5535.
    return (bytes[0] << 8 | bytes[1]) % 10000;
}

}  // namespace

SignInResult AccountStore::SignIn(std::string_view profile, std::string_view playerIdOverride) {
    const std::string playerId = playerIdOverride.empty() ? StablePlayerId(profile) : std::string(playerIdOverride);
    Ensure(playerId);
    SignInResult result{playerId, SecureToken(kTokenLength)};
    // Earlier tokens stay, so a player can hold several at once.
    tokens_.emplace(result.accessToken, playerId);
    return result;
}

void AccountStore::SignOut(std::string_view accessToken) {
    // An unknown token is ignored.
    if (auto it = tokens_.find(accessToken); it != tokens_.end()) tokens_.erase(it);
}

bool AccountStore::IsTokenValid(std::string_view accessToken) const { return tokens_.contains(accessToken); }

std::string AccountStore::SetPlayerName(const std::string& playerId, const std::string& name) {
    const bool bad = name.empty() || name.size() > kMaxNameLength ||
                     std::any_of(name.begin(), name.end(), [](char c) {
                         // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8
                         // letters, would be negative and count as control characters.
                         return c == kNameSeparator || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
                     });
    if (bad) {
        throw ServiceError::Of(ServiceId::Authentication, ServiceReason::InvalidArgument,
                               "a player name has 1 to 50 bytes and no separator or control characters");
    }
    // Reached only with a valid name, so a refused one creates no account.
    Account& account = Ensure(playerId);
    // The new name can't hold a separator, so the last one marks where the number starts. An
    // account not yet named has none and gets a fresh number.
    const auto separator = account.playerName.rfind(kNameSeparator);
    if (separator != std::string::npos && account.playerName.compare(0, separator, name) == 0 && separator == name.size()) {
        return account.playerName;  // unchanged name keeps its number
    }
    std::string full;
    do {
        // Padded to four digits: 42 becomes 0042.
        full = fmt::format("{}{}{:04}", name, kNameSeparator, RandomDiscriminator());
    } while (FindByName(full) != nullptr);
    account.playerName = full;
    return full;
}

void AccountStore::SetLinkedToProvider(const std::string& playerId, bool linked) { Ensure(playerId).linkedToProvider = linked; }

void AccountStore::Delete(const std::string& playerId) {
    accounts_.erase(playerId);
    // Tokens go with the account, so none still passes IsTokenValid for a deleted player.
    std::erase_if(tokens_, [&](const auto& token) { return token.second == playerId; });
}

const Account* AccountStore::Find(std::string_view playerId) const {
    auto it = accounts_.find(playerId);
    return it == accounts_.end() ? nullptr : &it->second;
}

const Account* AccountStore::FindByName(std::string_view fullName) const {
    // Accounts that never set a name have an empty one, which an empty search would match.
    if (fullName.empty()) return nullptr;
    for (const auto& [id, account] : accounts_) {
        if (account.playerName == fullName) return &account;
    }
    return nullptr;
}

Account& AccountStore::Ensure(const std::string& playerId) {
    // An existing account is returned untouched; only a new one gets its id filled in.
    auto [it, inserted] = accounts_.try_emplace(playerId);
    if (inserted) it->second.playerId = playerId;
    return it->second;
}

}  // namespace engine
