// The authentication service as the game sees it: anonymous sign-in to a player id, the signed-in
// state, its access token and player name, sign-out, a linked sign-in provider (and sign-in
// through it), and account deletion.
#pragma once

#include <string>

#include "engine/event/event.h"
#include "engine/routine/task.h"

namespace engine {

class IAuthenticationService {
public:
    virtual ~IAuthenticationService() = default;

    // Signs in as the profile's player; signing in again while signed in changes nothing.
    virtual Task<void> SignInAnonymouslyAsync() = 0;
    virtual void SignOut() = 0;
    virtual bool IsSignedIn() const = 0;
    // Empty while signed out.
    virtual const std::string& PlayerId() const = 0;
    virtual const std::string& AccessToken() const = 0;
    // "name#1234" once a name is set, empty before.
    virtual const std::string& PlayerName() const = 0;
    virtual Task<std::string> UpdatePlayerNameAsync(const std::string& name) = 0;

    virtual bool IsLinkedToProvider() const = 0;
    virtual Task<void> LinkWithProviderAsync() = 0;
    virtual Task<void> UnlinkProviderAsync() = 0;
    // Signs in with the platform's own account: a signed-in anonymous player is linked to it and
    // stays; otherwise the profile's player is signed in, linked.
    virtual Task<void> SignInWithProviderAsync() = 0;
    // Deletes the signed-in player's account with everything the services keep for it, then
    // signs out; the next sign-in starts a new account.
    virtual Task<void> DeleteAccountAsync() = 0;

    // Raised on the main thread when the signed-in player id changes (empty after sign-out).
    Event<const std::string&> PlayerChanged;
};

}  // namespace engine
