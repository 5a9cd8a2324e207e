/*
 * Tracks chat membership in two maps that have to agree: each session's set of channel names and
 * each channel's set of session ids. Joining writes both; leaving, logging out, losing the
 * connection and closing the session remove from both, and a channel disappears with its last
 * member. Joining, leaving, sending and logging out need a logged-in session. Events reach clients
 * through their sinks' callbacks, which run inside the call that caused them, after membership has
 * been updated.
 */
#include "engine/services/chat_store.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/services/service_error.h"

namespace engine {
namespace {

[[noreturn]] void Refuse(ServiceReason reason, const std::string& message) {
    throw ServiceError::Of(ServiceId::TextChat, reason, message);
}

// The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would otherwise be
// negative and count as control characters. Empty text passes, so callers that need content check
// for it themselves.
bool IsPrintable(const std::string& text) {
    return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

}  // namespace

ChatStore::SessionId ChatStore::OpenSession(ChatEventSink sink) {
    // The counter is raised before use, so the first session gets id 1.
    sessions_[++nextSession_].sink = std::move(sink);
    return nextSession_;
}

void ChatStore::CloseSession(SessionId id) {
    auto it = sessions_.find(id);
    if (it == sessions_.end()) return;
    // Membership has to go before the session is erased: SendMessage looks members up with at(),
    // which throws for an id that no longer has a session.
    DropChannels(it->second, id, false);
    sessions_.erase(it);
}

// The reference points into sessions_ and holds only until that session is erased.
ChatStore::Session& ChatStore::RequireLoggedIn(SessionId id) {
    auto it = sessions_.find(id);
    if (it == sessions_.end()) throw ServiceError::Disposed(ServiceId::TextChat, "the chat session was closed");
    if (!it->second.loggedIn) Refuse(ServiceReason::ChatNotLoggedIn, "not logged in to text chat");
    return it->second;
}

void ChatStore::DropChannels(Session& session, SessionId id, bool report) {
    // Taking the names out first means the session already shows no channels when the callbacks
    // run.
    const std::set<std::string> left = std::move(session.channels);
    // A moved-from set has no guaranteed content, so it is emptied explicitly.
    session.channels.clear();
    for (const auto& channel : left) {
        auto members = channels_.find(channel);
        if (members != channels_.end()) {
            members->second.erase(id);
            if (members->second.empty()) channels_.erase(members);
        }
    }
    if (report && session.sink.channelLeft) {
        // The callback is copied because a listener may close this session, which destroys the
        // stored sink. The loop then uses only locals.
        const auto onLeft = session.sink.channelLeft;
        for (const auto& channel : left) onLeft(channel);
    }
}

void ChatStore::Login(SessionId id, const std::string& playerId, const std::string& displayName) {
    auto it = sessions_.find(id);
    if (it == sessions_.end()) throw ServiceError::Disposed(ServiceId::TextChat, "the chat session was closed");
    if (playerId.empty()) Refuse(ServiceReason::NotSignedIn, "text chat needs a signed-in player");
    if (it->second.loggedIn) Refuse(ServiceReason::InvalidArgument, "already logged in to text chat");
    // Lengths are in bytes: 64 pass and 65 are refused. An empty display name is accepted. All
    // checks precede the first write, so a refused login leaves the session unchanged.
    if (displayName.size() > kMaxDisplayNameLength || !IsPrintable(displayName)) {
        Refuse(ServiceReason::InvalidArgument, "the display name is too long or holds control characters");
    }
    it->second.loggedIn = true;
    it->second.playerId = playerId;
    it->second.displayName = displayName;
}

void ChatStore::Logout(SessionId id) {
    Session& session = RequireLoggedIn(id);
    // The channelLeft callbacks run while the session still counts as logged in; loggedOut follows
    // once the player's data is cleared.
    DropChannels(session, id, true);
    session.loggedIn = false;
    session.playerId.clear();
    session.displayName.clear();
    if (const auto onLoggedOut = session.sink.loggedOut) onLoggedOut();
}

bool ChatStore::IsLoggedIn(SessionId id) const {
    auto it = sessions_.find(id);
    return it != sessions_.end() && it->second.loggedIn;
}

// Gives an empty string both for an unknown session and for one that is not logged in.
std::string ChatStore::LoggedInPlayerId(SessionId id) const {
    auto it = sessions_.find(id);
    return it == sessions_.end() ? std::string() : it->second.playerId;
}

void ChatStore::JoinGroupChannel(SessionId id, const std::string& channel, bool /*textOnly*/) {
    Session& session = RequireLoggedIn(id);
    if (channel.empty() || channel.size() > kMaxChannelNameLength || !IsPrintable(channel)) {
        Refuse(ServiceReason::InvalidArgument, "a channel name has 1 to 128 printable bytes");
    }
    session.channels.insert(channel);
    channels_[channel].insert(id);
}

void ChatStore::LeaveChannel(SessionId id, const std::string& channel) {
    Session& session = RequireLoggedIn(id);
    // erase gives the number of names removed, so 0 means the session was not in the channel.
    if (!session.channels.erase(channel)) Refuse(ServiceReason::ChatNotInChannel, fmt::format("not in channel '{}'", channel));
    auto members = channels_.find(channel);
    if (members != channels_.end()) {
        members->second.erase(id);
        if (members->second.empty()) channels_.erase(members);
    }
    if (const auto onLeft = session.sink.channelLeft) onLeft(channel);
}

std::vector<std::string> ChatStore::ActiveChannels(SessionId id) const {
    auto it = sessions_.find(id);
    if (it == sessions_.end()) return {};
    return {it->second.channels.begin(), it->second.channels.end()};
}

void ChatStore::SendMessage(SessionId id, const std::string& channel, const std::string& text, const std::string& metadata) {
    Session& session = RequireLoggedIn(id);
    if (!session.channels.contains(channel)) Refuse(ServiceReason::ChatNotInChannel, fmt::format("not in channel '{}'", channel));
    if (text.size() > kMaxTextLength || metadata.size() > kMaxMetadataLength) {
        Refuse(ServiceReason::InvalidArgument, "the message or its metadata is too long");
    }
    // The message holds its own copies of the sender's id and name, so a receiver that logs the
    // sender out does not alter what later receivers see.
    const ChatMessage message{channel, session.playerId, session.displayName, text, metadata, clock_.Now()};
    // Callbacks are collected before the first one runs, because a receiver may leave or close its
    // session and so change the member set being walked. A member removed during delivery still
    // gets this message.
    std::vector<std::function<void(const ChatMessage&)>> targets;
    for (SessionId member : channels_[channel]) {
        const auto& sink = sessions_.at(member).sink;
        if (sink.messageReceived) targets.push_back(sink.messageReceived);
    }
    for (const auto& target : targets) target(message);
}

// Unlike Logout, this ignores an unknown or logged-out session and does not report the channels as
// left.
void ChatStore::LoseConnection(SessionId id) {
    auto it = sessions_.find(id);
    if (it == sessions_.end() || !it->second.loggedIn) return;
    Session& session = it->second;
    DropChannels(session, id, false);
    session.loggedIn = false;
    session.playerId.clear();
    // The whole sink is copied so that the second callback still exists if the first closes the
    // session.
    const ChatEventSink sink = session.sink;
    if (sink.loggedOut) sink.loggedOut();
    if (sink.connectionFailedToRecover) sink.connectionFailedToRecover();
}

std::size_t ChatStore::MemberCount(const std::string& channel) const {
    auto it = channels_.find(channel);
    return it == channels_.end() ? 0 : it->second.size();
}

}  // namespace engine
