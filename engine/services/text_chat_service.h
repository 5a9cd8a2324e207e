// The text chat service as the game sees it: log in as the signed-in player, group channels,
// messages with metadata (also delivered to their sender), and the loss of the connection.
#pragma once

#include <string>
#include <vector>

#include "engine/event/event.h"
#include "engine/routine/task.h"
#include "engine/services/chat_store.h"

namespace engine {

struct ChatLoginOptions {
    std::string displayName;
};

class ITextChatService {
public:
    virtual ~ITextChatService() = default;

    virtual Task<void> InitializeAsync() = 0;
    virtual bool IsInitialized() const = 0;
    virtual Task<void> LoginAsync(const ChatLoginOptions& options) = 0;
    virtual Task<void> LogoutAsync() = 0;
    virtual bool IsLoggedIn() const = 0;
    // The player the chat session is logged in as; empty when logged out.
    virtual std::string SignedInPlayerId() const = 0;

    virtual Task<void> JoinGroupChannelAsync(const std::string& channel, bool textOnly = true) = 0;
    virtual Task<void> LeaveChannelAsync(const std::string& channel) = 0;
    virtual std::vector<std::string> ActiveChannels() const = 0;
    virtual Task<void> SendMessageAsync(const std::string& channel, const std::string& text, const std::string& metadata) = 0;

    Event<const ChatMessage&> ChannelMessageReceived;
    Event<const std::string&> ChannelLeft;
    Event<> LoggedOut;
    Event<> ConnectionFailedToRecover;
};

}  // namespace engine
