// The authentication service's accounts: one stable player id per profile, player names with a
// number that tells equal names apart, access tokens, and the linked-provider flag.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {

struct Account {
    std::string playerId;
    std::string playerName;  // empty until set; "name#1234" once set
    bool linkedToProvider = false;
};

struct SignInResult {
    std::string playerId;
    std::string accessToken;
};

class AccountStore {
public:
    static constexpr std::size_t kMaxNameLength = 50;
    static constexpr char kNameSeparator = '#';

    // Signs a profile in: its player id is StablePlayerId(profile), or `playerIdOverride` when given.
    SignInResult SignIn(std::string_view profile, std::string_view playerIdOverride = {});
    // Ends the session of the token (unknown tokens are ignored).
    void SignOut(std::string_view accessToken);
    bool IsTokenValid(std::string_view accessToken) const;

    // Sets the name (1 to 50 bytes, no separator or control characters) and gives the full name.
    std::string SetPlayerName(const std::string& playerId, const std::string& name);
    void SetLinkedToProvider(const std::string& playerId, bool linked);
    // Forgets the account and ends its sessions.
    void Delete(const std::string& playerId);

    const Account* Find(std::string_view playerId) const;
    const Account* FindByName(std::string_view fullName) const;
    // Makes the account if it does not exist (tests that give players without signing in).
    Account& Ensure(const std::string& playerId);

private:
    std::map<std::string, Account, std::less<>> accounts_;
    std::map<std::string, std::string, std::less<>> tokens_;  // token -> player id
};

}  // namespace engine
