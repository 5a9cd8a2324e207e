// The keys of a player's own entry in the lobby (readable by lobby members only): the digest of
// the connection proof, the user name, and the network client id once the host has admitted it.
#pragma once

namespace vexmold {

struct LobbyPlayerKeys {
    static constexpr const char* PROOF_KEY = "proof";
    static constexpr const char* USERNAME_KEY = "username";
    static constexpr const char* CLIENT_ID_KEY = "clientId";
};

}  // namespace vexmold
