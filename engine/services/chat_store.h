// The text chat service's rules: sessions that log in as a player, group channels, and messages
// with metadata delivered to every member of the channel, the sender included.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/services/service_clock.h"

namespace engine {

struct ChatMessage {
    std::string channel;
    std::string senderPlayerId;
    std::string senderDisplayName;
    std::string text;
    std::string metadata;
    double time = 0.0;
};

struct ChatEventSink {
    std::function<void(const ChatMessage&)> messageReceived;
    std::function<void(const std::string& channel)> channelLeft;
    std::function<void()> loggedOut;
    std::function<void()> connectionFailedToRecover;
};

class ChatStore {
public:
    using SessionId = std::uint64_t;
    static constexpr std::size_t kMaxChannelNameLength = 128;
    static constexpr std::size_t kMaxTextLength = 2000;
    static constexpr std::size_t kMaxMetadataLength = 512;
    static constexpr std::size_t kMaxDisplayNameLength = 64;

    explicit ChatStore(ServiceClock& clock) : clock_(clock) {}

    // One session per client; closing it leaves its channels silently.
    SessionId OpenSession(ChatEventSink sink);
    void CloseSession(SessionId session);

    void Login(SessionId session, const std::string& playerId, const std::string& displayName);
    // Leaves every channel (each reported as left), then reports the log-out.
    void Logout(SessionId session);
    bool IsLoggedIn(SessionId session) const;
    std::string LoggedInPlayerId(SessionId session) const;

    // Joining a channel twice is allowed and changes nothing.
    void JoinGroupChannel(SessionId session, const std::string& channel, bool textOnly);
    void LeaveChannel(SessionId session, const std::string& channel);
    std::vector<std::string> ActiveChannels(SessionId session) const;
    void SendMessage(SessionId session, const std::string& channel, const std::string& text, const std::string& metadata);

    // Test control: the session's connection is lost for good (its channels are gone, it is
    // logged out, and it hears both the log-out and the failed recovery).
    void LoseConnection(SessionId session);
    std::size_t MemberCount(const std::string& channel) const;

private:
    struct Session {
        ChatEventSink sink;
        bool loggedIn = false;
        std::string playerId;
        std::string displayName;
        std::set<std::string> channels;
    };
    Session& RequireLoggedIn(SessionId session);
    void DropChannels(Session& session, SessionId id, bool report);

    ServiceClock& clock_;
    std::map<SessionId, Session> sessions_;
    std::map<std::string, std::set<SessionId>> channels_;
    SessionId nextSession_ = 0;
};

}  // namespace engine
