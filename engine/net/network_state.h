// Where this peer's network session stands, and the part this peer plays in it.
#pragma once

namespace engine {

enum class NetworkRole { None, Server, Client, Host };

enum class NetworkConnectionState {
    Offline,        // no session
    Listening,      // server; a host whose own client is not approved yet
    Connecting,     // client: waiting for its link and its approval
    Synchronizing,  // client: approved, receiving the session's objects
    Connected,      // client: has the session's state; host: its own client is approved
    ShuttingDown,   // the session ends once the calls queued before the decision have run
};

}  // namespace engine
