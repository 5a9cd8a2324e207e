// What the lobby session asks of the connection manager and its connection watcher: whether a
// network session runs, the code that explains a lost session, the two ways of leaving, and the
// watcher's event for a session lost without being asked. One link per runtime; the connection
// manager registers itself here, and tests register a recording stand-in.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/event/event.h"

namespace engine {
class Runtime;
}

namespace vexmold {

class IConnectionManagerLink {
public:
    virtual ~IConnectionManagerLink() = default;

    // A network manager exists and is listening.
    virtual bool IsOnline() const = 0;
    // A connection manager instance is registered (LeaveWithMessage needs one).
    virtual bool HasManager() const = 0;
    virtual void SetLastDisconnectCode(const std::string& code) = 0;
    // The orderly leave whose last step shows an information dialog with the message.
    virtual void LeaveWithMessage(const std::string& message) = 0;
    // The leave path without a manager instance; `onLeave` runs once the session is shut down.
    virtual void LeaveWithoutSession(std::function<void()> onLeave) = 0;
    // Adds a listener to the watcher's connection-lost event; empty while there is no watcher.
    virtual std::optional<engine::ListenerId> AddConnectionLostListener(std::function<void()> listener) = 0;
    virtual void RemoveConnectionLostListener(engine::ListenerId id) = 0;

    // The runtime's link, or null.
    static IConnectionManagerLink* In(engine::Runtime& runtime);
    static void Set(engine::Runtime& runtime, std::shared_ptr<IConnectionManagerLink> link);
};

// Answers as it is told and records every request; tests and tools register it.
class RecordingConnectionManager final : public IConnectionManagerLink {
public:
    bool online = false;
    bool hasManager = true;
    bool hasWatcher = true;
    std::string lastDisconnectCode;
    std::vector<std::string> leaveMessages;
    std::vector<std::function<void()>> leavesWithoutSession;
    // The watcher's event: tests raise it to report an unrequested loss.
    engine::Event<> connectionLost;

    bool IsOnline() const override { return online; }
    bool HasManager() const override { return hasManager; }
    void SetLastDisconnectCode(const std::string& code) override { lastDisconnectCode = code; }
    void LeaveWithMessage(const std::string& message) override { leaveMessages.push_back(message); }
    void LeaveWithoutSession(std::function<void()> onLeave) override {
        leavesWithoutSession.push_back(std::move(onLeave));
    }
    std::optional<engine::ListenerId> AddConnectionLostListener(std::function<void()> listener) override {
        if (!hasWatcher) return std::nullopt;
        return connectionLost.AddListener(std::move(listener));
    }
    void RemoveConnectionLostListener(engine::ListenerId id) override { connectionLost.RemoveListener(id); }
};

}  // namespace vexmold
