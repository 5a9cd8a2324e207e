// What the lobby session tests share: a backend that records when each service call starts, a
// host and a guest runtime on the embedded services, and helpers that drive both clocks.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/log.h"
#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/services/embedded_services.h"
#include "engine/services/online_services.h"
#include "engine/services/service_error.h"
#include "network/lobby/connection_manager_link.h"
#include "network/lobby/lobby_backend.h"
#include "network/lobby/lobby_session_manager.h"
#include "network/lobby/lobby_shared_state.h"

namespace vexmold::lobby_testing {

// Puts a log in front of the real backend: each Request override records the call and then
// forwards it, so a request that later fails still counts as made. Tests read the log through
// Count and Times, and steer behaviour through host, jitter and readOverride.
class RecordingBackend final : public LobbyBackend {
public:
    struct Call {
        std::string operation;
        std::string lobbyId;
        // Taken from NowSeconds before the request is forwarded, so it marks the start of the call
        // and not its completion.
        double time;
    };

    using LobbyBackend::LobbyBackend;

    std::vector<Call> calls;
    // While unset, IsHost falls through to the base class.
    std::optional<bool> host;  // what IsHost answers in place of the network manager
    // NextRandom answers its minimum plus this, capped below its maximum.
    std::int32_t jitter = 0;
    // Answers reads in place of the service while set.
    std::function<engine::Task<engine::Lobby>(const std::string&)> readOverride;

    // The operation must match a name passed to Record exactly, such as "remove-player"; an
    // unknown name counts 0.
    int Count(std::string_view operation) const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [&](const Call& c) { return c.operation == operation; }));
    }
    // Start times in call order, the form Gaps expects.
    std::vector<double> Times(std::string_view operation) const {
        std::vector<double> times;
        for (const Call& call : calls) {
            if (call.operation == operation) times.push_back(call.time);
        }
        return times;
    }
    void Clear() { calls.clear(); }

    // With the default jitter of 0 the answer is the minimum, which makes random delays
    // predictable. For the range 5 to 10, jitter 3 gives 8 and jitter 20 gives 9.
    std::int32_t NextRandom(std::int32_t min, std::int32_t maxExclusive) override {
        return std::min(min + jitter, maxExclusive - 1);
    }
    bool IsHost() override { return host ? *host : LobbyBackend::IsHost(); }
    engine::Task<engine::Lobby> RequestCreate(const std::string& name, std::int32_t maxPlayers,
                                              const engine::CreateLobbyOptions& options) override {
        // A lobby has no id before it is created, so the entry carries an empty one.
        Record("create", "");
        return LobbyBackend::RequestCreate(name, maxPlayers, options);
    }
    engine::Task<engine::Lobby> RequestJoinById(const std::string& lobbyId,
                                                const engine::JoinLobbyOptions& options) override {
        Record("join", lobbyId);
        return LobbyBackend::RequestJoinById(lobbyId, options);
    }
    engine::Task<engine::Lobby> RequestLobby(const std::string& lobbyId) override {
        // Recorded before the override is consulted, so reads answered by readOverride are counted
        // too.
        Record("read", lobbyId);
        return readOverride ? readOverride(lobbyId) : LobbyBackend::RequestLobby(lobbyId);
    }
    engine::Task<engine::Lobby> RequestReconnect(const std::string& lobbyId) override {
        Record("reconnect", lobbyId);
        return LobbyBackend::RequestReconnect(lobbyId);
    }
    engine::Task<std::shared_ptr<engine::ILobbyEvents>> RequestSubscription(
        const std::string& lobbyId, std::shared_ptr<engine::LobbyEventCallbacks> callbacks) override {
        Record("subscribe", lobbyId);
        return LobbyBackend::RequestSubscription(lobbyId, std::move(callbacks));
    }
    engine::Task<void> RequestDelete(const std::string& lobbyId) override {
        Record("delete", lobbyId);
        return LobbyBackend::RequestDelete(lobbyId);
    }
    engine::Task<void> RequestRemovePlayer(const std::string& lobbyId, const std::string& playerId) override {
        Record("remove-player", lobbyId);
        return LobbyBackend::RequestRemovePlayer(lobbyId, playerId);
    }
    engine::Task<void> RequestHeartbeat(const std::string& lobbyId) override {
        Record("heartbeat", lobbyId);
        return LobbyBackend::RequestHeartbeat(lobbyId);
    }

private:
    void Record(std::string operation, std::string lobbyId) {
        calls.push_back({std::move(operation), std::move(lobbyId), NowSeconds()});
    }
};

// One player: its runtime, its manager and what its manager calls.
struct LobbyPeer {
    // Not owned: it points at a runtime member of the fixture, which must outlive the peer.
    engine::Runtime* runtime = nullptr;
    std::shared_ptr<RecordingBackend> backend;
    // Created once per peer and kept when MakeManager runs again.
    std::shared_ptr<RecordingConnectionManager> link;
    engine::Ref<LobbySessionManager> manager;

    // Valid only after MakeManager has filled in the manager.
    LobbySessionManager& Manager() const { return *manager; }
    std::string PlayerId() const {
        return runtime->Get<engine::OnlineServices>().Authentication()->PlayerId();
    }
    std::shared_ptr<LobbySharedState> Shared() const { return LobbySharedState::For(*runtime); }
    double Now() const { return runtime->GetTime().RealtimeSinceStartup(); }
    // Runs `f` with this peer's runtime current (tasks belong to the runtime they start in).
    template <class F>
    auto In(F&& f) const {
        // The scope lasts until f has returned, so a task f starts belongs to this runtime.
        // Awaiting that task happens outside, where Step ticks both runtimes.
        engine::Runtime::Scope scope(*runtime);
        return f();
    }
};

// Runs two signed-in players against one set of embedded services. Time moves only when a test
// calls Step, directly or through RunFor, Await, HostLobby or GuestJoins.
class LobbyTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.01f;

    void SetUp() override {
        // Both runtimes tick in every Step, but only the host is connected with drivesClock set.
        services.Connect(hostRuntime, {.drivesClock = true});
        services.Connect(guestRuntime);
        for (LobbyPeer* peer : {&host, &guest}) {
            auto task = peer->In([&] { return Online(*peer).Authentication()->SignInAnonymouslyAsync(); });
            Await(task);
            // A fatal failure here leaves SetUp, and GoogleTest then skips the test body, so no
            // test runs with a player who is not signed in.
            ASSERT_TRUE(task.IsCompleted());
            MakeManager(*peer);
        }
        Step();  // the managers start
    }

    static engine::OnlineServices& Online(const LobbyPeer& peer) {
        return peer.runtime->Get<engine::OnlineServices>();
    }

    // Can be called again for the same peer: it installs a new backend with an empty call log and
    // a new manager, while the link stays the one already set on the runtime.
    void MakeManager(LobbyPeer& peer) {
        peer.In([&] {
            peer.backend = std::make_shared<RecordingBackend>(*peer.runtime);
            if (!peer.link) {
                peer.link = std::make_shared<RecordingConnectionManager>();
                IConnectionManagerLink::Set(*peer.runtime, peer.link);
            }
            peer.manager =
                engine::GameObject::Create("lobby")->AddComponent<LobbySessionManager>(peer.backend);
            return 0;
        });
    }

    // Within a frame the host ticks before the guest.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            hostRuntime.Tick(kFrame);
            guestRuntime.Tick(kFrame);
        }
    }
    // Rounds to the nearest whole frame: 1.5 seconds gives 150 frames, 0.004 seconds gives none.
    void RunFor(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }
    // Steps until the task is done or `maxSeconds` pass.
    template <class T>
    const engine::Task<T>& Await(const engine::Task<T>& task, double maxSeconds = 120.0) {
        // Running out of time is not reported: the task comes back still pending, so callers check
        // IsCompleted. The default limit is about 12,000 frames.
        for (double waited = 0.0; task.IsPending() && waited < maxSeconds; waited += kFrame) Step();
        return task;
    }

    // A lobby the host created and adopted, its subscription settled.
    engine::Lobby HostLobby() {
        // The task is started inside In but awaited outside it. On failure the EXPECT lets the
        // test go on with an empty Lobby.
        auto task = host.In([&] { return host.Manager().CreateLobby("World", 4); });
        Await(task);
        EXPECT_TRUE(task.IsCompleted());
        RunFor(1.5);
        return task.IsCompleted() ? task.Result() : engine::Lobby{};
    }
    engine::Lobby GuestJoins(const std::string& lobbyId) {
        auto task = guest.In([&] { return guest.Manager().JoinLobbyById(lobbyId); });
        Await(task);
        EXPECT_TRUE(task.IsCompleted());
        RunFor(1.5);
        // This is the lobby as the join returned it; changes made during the 1.5 seconds above are
        // not fetched into it.
        return task.IsCompleted() ? task.Result() : engine::Lobby{};
    }

    // Builds the error as an exception_ptr without throwing it.
    static std::exception_ptr LobbyError(engine::LobbyReason reason) {
        return std::make_exception_ptr(engine::ServiceError::Lobby(reason, "injected"));
    }
    static std::exception_ptr Unavailable() {
        return std::make_exception_ptr(
            engine::ServiceError::Unavailable(engine::ServiceId::Lobby, "injected outage"));
    }
    engine::ServiceControls& Controls() { return services.Controls(); }
    engine::LobbyStore& Store() { return services.Lobbies(); }

    // Times 1, 3, 6 give gaps 2, 3. Fewer than two times give an empty result.
    static std::vector<double> Gaps(const std::vector<double>& times) {
        std::vector<double> gaps;
        for (std::size_t i = 1; i < times.size(); ++i) gaps.push_back(times[i] - times[i - 1]);
        return gaps;
    }

    // Members are destroyed in reverse order: the peers release their managers and backends first,
    // then the runtimes go, then the services, and the log capture last.
    engine::LogCapture log;
    engine::EmbeddedServices services;
    engine::Runtime hostRuntime{{.name = "host"}};
    engine::Runtime guestRuntime{{.name = "guest"}};
    LobbyPeer host{&hostRuntime};
    LobbyPeer guest{&guestRuntime};
};

}  // namespace vexmold::lobby_testing
