/*
 * Connects a runtime to an in-process service backend and installs clients that answer its
 * sign-in, lobby, relay, friends, chat and other service interfaces. The clients share one
 * connection object, which holds the backend pointer, the player state and the event handlers. An
 * asynchronous request becomes a work lambda that the connection's Call runs later, from a timer
 * or the completion queue, turning its return value or exception into the task's outcome. Backend
 * events travel the other way, through sinks into Deliver. Start has to run once a shared_ptr owns
 * the connection, and Shutdown cuts the backend pointer so that later calls fail and later events
 * are dropped.
 */
#include "engine/services/embedded_services_client.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/log/log.h"
#include "engine/routine/completion_queue.h"
#include "engine/routine/task_scheduler.h"
#include "engine/runtime/runtime.h"
#include "engine/services/online_services.h"
#include "engine/services/service_error.h"

namespace engine {
namespace detail {

// What one runtime's embedded clients share: the backend, the signed-in player, the per-runtime
// state of each service, and the way calls and events reach the runtime's main thread.
class EmbeddedConnection : public std::enable_shared_from_this<EmbeddedConnection> {
public:
    // The runtime's name stands in for an empty profile: a runtime named "Client1" connected
    // without a profile signs in under "Client1". Nothing is registered with the backend here,
    // because weak_from_this() yields nothing until a shared_ptr owns the object; that is left to
    // Start.
    EmbeddedConnection(Runtime& runtime, EmbeddedServices& backend, EmbeddedConnectOptions options)
        : runtime_(&runtime),
          backend_(&backend),
          queue_(&runtime.Get<CompletionQueue>()),
          scheduler_(&runtime.Get<TaskScheduler>()),
          profile_(options.profile.empty() ? runtime.Name() : options.profile),
          playerIdOverride_(std::move(options.playerId)),
          drivesClock_(options.drivesClock) {}

    void Start();
    void Shutdown();
    // Turns false at the start of Shutdown and stays false; a new Attach makes a new connection
    // instead of reviving this one.
    bool IsLive() const { return backend_ != nullptr; }
    // Dereferences without a check, so code outside Call tests IsLive() first. Work passed to Call
    // receives the backend as an argument instead.
    EmbeddedServices& Backend() { return *backend_; }

    // Runs `work(backend, playerId)` after the operation's latency on this runtime's clock and
    // completes the task with its answer or error. `playerId` is the player signed in when the
    // call was made; calls that need one fail without it.
    template <class T, class Work>
    Task<T> Call(ServiceOperation operation, ServiceId service, bool needsPlayer, Work work);

    // Hands an event to this runtime's main thread: before the completion of the call that caused
    // it, or in the runtime's next frame.
    void Deliver(std::function<void()> event);
    // The same, for sinks that may outlive the connection.
    static std::function<void(std::function<void()>)> Deliverer(const std::weak_ptr<EmbeddedConnection>& weak) {
        // The backend keeps the sinks, so the connection is held weakly here: a strong pointer
        // would keep it alive for as long as the backend kept the sink.
        return [weak](std::function<void()> event) {
            if (auto connection = weak.lock()) connection->Deliver(std::move(event));
        };
    }

    // Authentication state.
    const std::string& Profile() const { return profile_; }
    // Read when a sign-in's work runs, so a change made while a sign-in is still waiting out its
    // latency applies to that sign-in. The player already signed in is not affected.
    void SetPlayerIdOverride(std::string playerId) { playerIdOverride_ = std::move(playerId); }
    const std::string& PlayerIdOverride() const { return playerIdOverride_; }
    // Empty means signed out. It is changed through ChangePlayer, which also drops the friends
    // state and raises the event; writing it directly would skip both.
    std::string playerId;
    // Token of the current sign-in, empty when signed out. Shutdown signs it out if it is still
    // set.
    std::string accessToken;
    std::string playerName;
    // Where events go; set by the clients.
    std::function<void(const std::string&)> onPlayerChanged;
    // These handlers may be unset: Start opens the chat session before Attach assigns them, so the
    // forwarding closures test them when an event runs, not when it is raised.
    std::function<void(const ChatMessage&)> onChatMessage;
    std::function<void(const std::string&)> onChannelLeft;
    std::function<void()> onLoggedOut;
    std::function<void()> onConnectionFailed;

    // Per-service state of this runtime.
    ChatStore::SessionId chatSession = 0;
    // Stays set when the player changes; a new connection starts again at false.
    bool chatInitialized = false;
    bool friendsInitialized = false;
    std::string friendsPlayerId;
    // Zero means that no listener is registered, which is tested before calling Unlisten.
    FriendsStore::ListenerId friendsListener = 0;
    // Copy made by the last successful fetch; default-constructed until then.
    RemoteConfigValues remoteConfig;
    // Ids of subscriptions whose handles are still alive. A handle erases its id when destroyed,
    // and Shutdown disposes whatever is left.
    std::vector<LobbyStore::SubscriptionId> subscriptions;

    void ChangePlayer(const std::string& newPlayerId);
    void ResetFriends();

private:
    void FlushBuffered();

    Runtime* runtime_;
    // Not owned. Null after Shutdown, which the backend's shutdown listener also triggers, so the
    // pointer is cleared if the backend closes first.
    EmbeddedServices* backend_;
    CompletionQueue* queue_;
    TaskScheduler* scheduler_;
    std::string profile_;
    std::string playerIdOverride_;
    // Turned off in Start when another runtime already holds the backend's clock.
    bool drivesClock_;
    // Zero means that no hook was installed, so there is no clock claim to give back either.
    Runtime::HookId clockHook_ = 0;
    EmbeddedServices::ShutdownListenerId shutdownListener_ = 0;
    // True while a call's work runs against the backend. Deliver reads it to tell events caused by
    // that work from events that come from elsewhere.
    bool executing_ = false;
    // Events raised while executing_ was true, in the order they were raised.
    std::vector<std::function<void()>> buffered_;
};

// Registers the shutdown listener, claims the clock if asked to, and opens the chat session. Call
// it once, after make_shared: a second call would overwrite the stored ids, and Shutdown could
// then undo only the later registration.
void EmbeddedConnection::Start() {
    std::weak_ptr<EmbeddedConnection> weak = weak_from_this();
    // If the backend shuts down first, this runs the same teardown as Detach. The client then
    // still holds the connection, but calls through it fail as disposed.
    shutdownListener_ = backend_->AddShutdownListener([weak] {
        if (auto connection = weak.lock()) connection->Shutdown();
    });
    // The clock is shared, so one runtime drives it: if two added their frame time, two 16 ms
    // frames side by side would move it by 32 ms. The claim is identified by this pointer, which
    // Shutdown passes to ReleaseClock. A refused runtime stays connected and just does not advance
    // the clock.
    if (drivesClock_ && !backend_->ClaimClock(this)) {
        Log::Warning("Runtime '{}' does not drive the service clock: another runtime does", runtime_->Name());
        drivesClock_ = false;
    }
    if (drivesClock_) {
        // The hook captures a raw `this`, so it must be removed before the connection is
        // destroyed; Shutdown does that.
        clockHook_ = runtime_->AddFrameHook(
            FramePhase::EarlyUpdate,
            [this] {
                if (backend_) backend_->Clock().Advance(runtime_->GetTime().UnscaledDeltaTime());
            },
            -1000);
    }
    // Sinks that receive arguments copy them into a closure, because the references may end with
    // the sink call while the closure runs later. The closure looks the connection up again at
    // that point, and a vanished connection or an unset handler drops the event.
    ChatEventSink chat;
    const auto deliver = Deliverer(weak);
    chat.messageReceived = [deliver, weak](const ChatMessage& message) {
        deliver([weak, message] {
            if (auto c = weak.lock(); c && c->onChatMessage) c->onChatMessage(message);
        });
    };
    chat.channelLeft = [deliver, weak](const std::string& channel) {
        deliver([weak, channel] {
            if (auto c = weak.lock(); c && c->onChannelLeft) c->onChannelLeft(channel);
        });
    };
    chat.loggedOut = [deliver, weak] {
        deliver([weak] {
            if (auto c = weak.lock(); c && c->onLoggedOut) c->onLoggedOut();
        });
    };
    chat.connectionFailedToRecover = [deliver, weak] {
        deliver([weak] {
            if (auto c = weak.lock(); c && c->onConnectionFailed) c->onConnectionFailed();
        });
    };
    // The session is opened before anyone signs in; a later Login with this id attaches a player
    // to it.
    chatSession = backend_->Chat().OpenSession(std::move(chat));
}

// Undoes Start and releases what the clients registered since. It is reached from Detach and from
// the backend's shutdown listener, and whichever comes second returns at once because backend_ is
// already null.
void EmbeddedConnection::Shutdown() {
    if (!backend_) return;
    // The pointer is cleared before the cleanup below, so events raised by that cleanup find a
    // null backend_ in Deliver and are dropped, and a nested Shutdown does nothing.
    EmbeddedServices* backend = std::exchange(backend_, nullptr);
    backend->RemoveShutdownListener(shutdownListener_);
    // The hook is installed only after a successful clock claim, so the two are given up together.
    if (clockHook_) {
        runtime_->RemoveFrameHook(clockHook_);
        backend->ReleaseClock(this);
    }
    clockHook_ = 0;
    // A lobby handle that outlives this loop sees IsLive() as false and does not dispose its id a
    // second time.
    for (auto id : subscriptions) backend->Lobbies().DisposeSubscription(id);
    subscriptions.clear();
    if (friendsListener) backend->Friends().Unlisten(friendsListener);
    friendsListener = 0;
    backend->Chat().CloseSession(chatSession);
    // The token is empty if nobody signed in, or if the player has since signed out or been
    // deleted; there is nothing to sign out then.
    if (!accessToken.empty()) backend->Accounts().SignOut(accessToken);
    // Drops events that have not been flushed. Those already posted to the queue are stopped by
    // the IsLive() test in Deliver's closure.
    buffered_.clear();
}

// Events raised by this connection's own running work are buffered, so that they can run ahead of
// that call's completion; others are posted. If runtime A sends a chat message that both A and B
// receive, A's copy is buffered and B's goes to B's queue, because executing_ is set on A's
// connection alone.
void EmbeddedConnection::Deliver(std::function<void()> event) {
    if (!backend_) return;
    if (executing_) {
        buffered_.push_back(std::move(event));
        return;
    }
    std::weak_ptr<EmbeddedConnection> weak = weak_from_this();
    // Liveness is tested again when the closure runs, since the connection may be shut down
    // between the post and that moment.
    queue_->Post([weak, event = std::move(event)] {
        if (auto connection = weak.lock(); connection && connection->IsLive()) event();
    });
}

// Runs with executing_ already false, so an event raised by one of these handlers goes to the
// queue instead of joining this batch.
void EmbeddedConnection::FlushBuffered() {
    // The list is moved out before it is walked, because a handler that detaches the client makes
    // Shutdown clear buffered_, which would break a loop over it. The clear() that follows
    // guarantees an empty vector, since the standard leaves the contents of a moved-from one
    // unspecified.
    auto events = std::move(buffered_);
    buffered_.clear();
    for (auto& event : events) {
        // A throwing handler is logged and the next one still runs. If the exception escaped,
        // `finish` in Call would end before completing the caller's task.
        try {
            event();
        } catch (...) {
            Log::Error("A service event handler failed: {}", ErrorMessage(std::current_exception()));
        }
    }
}

// Works in two stages. At the call, the backend's controls decide the latency and an optional
// failure, and the player id is copied. Later, `finish` runs the work, flushes the events it
// caused and completes the task. A planned failure wins over a lost backend, which wins over a
// missing player, and in these three cases the work does not run at all.
template <class T, class Work>
Task<T> EmbeddedConnection::Call(ServiceOperation operation, ServiceId service, bool needsPlayer, Work work) {
    if (!backend_) {
        // Fails without latency, since there are no controls left to ask for a plan.
        return Task<T>::FromError(std::make_exception_ptr(ServiceError::Disposed(service, "the services were disconnected")));
    }
    const ServiceControls::Plan plan = backend_->Controls().Begin(operation, playerId);
    TaskSource<T> source;
    // The strong `self` keeps the connection alive until the task is completed, so a call still
    // pending at Detach ends with a Disposed error. `caller` is a copy: a call made as "a" still
    // runs as "a" if "b" signs in during the latency.
    auto finish = [self = shared_from_this(), source, failure = plan.failure, service, needsPlayer,
                   caller = playerId, work = std::move(work)]() mutable {
        std::exception_ptr error = failure;
        // std::optional<void> is not a valid type, so void work stores a bool as a placeholder.
        std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
        // The check at the top of Call covers the moment of the call; this one covers a shutdown
        // during the wait.
        if (!error && !self->backend_) {
            error = std::make_exception_ptr(ServiceError::Disposed(service, "the services were disconnected"));
        }
        if (!error && needsPlayer && caller.empty()) {
            // Lobby errors carry a LobbyReason, so a missing player is reported there as
            // Unauthorized, and as NotSignedIn for the other services.
            error = service == ServiceId::Lobby
                        ? std::make_exception_ptr(ServiceError::Lobby(LobbyReason::Unauthorized, "not signed in"))
                        : std::make_exception_ptr(ServiceError::Of(service, ServiceReason::NotSignedIn, "not signed in"));
        }
        if (!error) {
            // Set for the backend call alone. The catch below absorbs exceptions, so the flag is
            // reset on that path too; left set, it would make Deliver buffer unrelated events
            // until some later call flushed them.
            self->executing_ = true;
            try {
                if constexpr (std::is_void_v<T>) {
                    work(*self->backend_, caller);
                    value.emplace(true);
                } else {
                    value.emplace(work(*self->backend_, caller));
                }
            } catch (...) {
                error = std::current_exception();
            }
            self->executing_ = false;
            // Handlers run here, before the task completes, so code waiting on a sign-in resumes
            // after PlayerChanged has been raised. This also happens when the work threw, because
            // it may have caused events before failing.
            self->FlushBuffered();
        }
        if (error) {
            source.SetError(error);
        } else if constexpr (std::is_void_v<T>) {
            source.SetResult();
        } else {
            source.SetResult(std::move(*value));
        }
    };
    // A latency of 0.25 goes to AddTimer(0.25, ...) and a latency of 0 goes to the queue, so Call
    // itself does not run the work directly in either case.
    if (plan.latency > 0.0) {
        scheduler_->AddTimer(plan.latency, std::move(finish));
    } else {
        queue_->Post(std::move(finish));
    }
    return source.GetTask();
}

// Setting the id that is already current does nothing and raises no event. Within a call the event
// is buffered and reaches handlers before that call's task completes; from the direct SignOut it
// is posted to the queue.
void EmbeddedConnection::ChangePlayer(const std::string& newPlayerId) {
    if (newPlayerId == playerId) return;
    // The id and the friends state are updated before the event is handed over, so a handler that
    // queries the clients finds the new player and not the previous one's friends.
    playerId = newPlayerId;
    ResetFriends();
    if (!onPlayerChanged) return;
    // The event carries its own copy of the id: a sign-out followed at once by a sign-in as "b"
    // raises one event with an empty id and another with "b".
    Deliver([weak = weak_from_this(), newPlayerId] {
        if (auto c = weak.lock(); c && c->onPlayerChanged) c->onPlayerChanged(newPlayerId);
    });
}

// Shared by ChangePlayer and by the friends client before it listens anew. backend_ is tested
// because a disconnected client can still sign out, which leads here through ChangePlayer.
void EmbeddedConnection::ResetFriends() {
    friendsInitialized = false;
    friendsPlayerId.clear();
    if (friendsListener && backend_) backend_->Friends().Unlisten(friendsListener);
    friendsListener = 0;
}

}  // namespace detail
}  // namespace engine

namespace engine {
namespace {

using detail::EmbeddedConnection;
using ConnectionPtr = std::shared_ptr<EmbeddedConnection>;

// Keeps its state on the connection, where the other clients read the player too. The getters
// answer from there without a Call, and the references they return change content at the next
// sign-in or sign-out.
class EmbeddedAuthentication final : public IAuthenticationService {
public:
    explicit EmbeddedAuthentication(ConnectionPtr connection) : connection_(std::move(connection)) {}

    // Asks the backend for a sign-in even if a player is signed in, then decides by comparing the
    // returned id with the current one.
    Task<void> SignInAnonymouslyAsync() override {
        return connection_->Call<void>(ServiceOperation::SignIn, ServiceId::Authentication, false,
                                       [c = connection_](EmbeddedServices& backend, const std::string&) {
                                           const SignInResult result =
                                               backend.Accounts().SignIn(c->Profile(), c->PlayerIdOverride());
                                           // Already signed in as this player: the extra sign-in
                                           // just made is closed, the earlier token stays in use
                                           // and no event is raised.
                                           if (result.playerId == c->playerId) {
                                               backend.Accounts().SignOut(result.accessToken);
                                               return;
                                           }
                                           // Another player takes over, for instance after
                                           // SetPlayerIdOverride. The old token has to be signed
                                           // out before the next line overwrites it.
                                           if (!c->accessToken.empty()) backend.Accounts().SignOut(c->accessToken);
                                           c->accessToken = result.accessToken;
                                           c->playerName = backend.Accounts().Find(result.playerId)->playerName;
                                           c->ChangePlayer(result.playerId);
                                       });
    }
    // Takes effect at once, without latency or a planned failure. After a shutdown the backend
    // step is skipped and the local state is still cleared, but Deliver drops the event.
    void SignOut() override {
        if (connection_->playerId.empty()) return;
        if (connection_->IsLive()) connection_->Backend().Accounts().SignOut(connection_->accessToken);
        connection_->accessToken.clear();
        connection_->playerName.clear();
        connection_->ChangePlayer({});
    }
    bool IsSignedIn() const override { return !connection_->playerId.empty(); }
    const std::string& PlayerId() const override { return connection_->playerId; }
    const std::string& AccessToken() const override { return connection_->accessToken; }
    const std::string& PlayerName() const override { return connection_->playerName; }
    Task<std::string> UpdatePlayerNameAsync(const std::string& name) override {
        return connection_->Call<std::string>(ServiceOperation::UpdatePlayerName, ServiceId::Authentication, true,
                                              [c = connection_, name](EmbeddedServices& backend, const std::string& player) {
                                                  std::string full = backend.Accounts().SetPlayerName(player, name);
                                                  // The caller may have signed out or switched player
                                                  // during the latency, and then the cached name
                                                  // belongs to someone else and is left alone. What is
                                                  // cached is the name the backend returned, not the
                                                  // one passed in.
                                                  if (c->playerId == player) c->playerName = full;
                                                  return full;
                                              });
    }
    // Reads the account directly, without a Call, and answers false when disconnected, when signed
    // out or when the backend finds no account.
    bool IsLinkedToProvider() const override {
        if (!connection_->IsLive() || connection_->playerId.empty()) return false;
        const Account* account = connection_->Backend().Accounts().Find(connection_->playerId);
        return account && account->linkedToProvider;
    }
    Task<void> LinkWithProviderAsync() override { return SetLinked(true); }
    Task<void> UnlinkProviderAsync() override { return SetLinked(false); }
    // Does not need a player but uses one that is there: the current account is linked in place
    // and keeps its token. Otherwise this signs in first and links the account that results.
    Task<void> SignInWithProviderAsync() override {
        return connection_->Call<void>(ServiceOperation::SignIn, ServiceId::Authentication, false,
                                       [c = connection_](EmbeddedServices& backend, const std::string& player) {
                                           // A caller who signed out or was replaced during the
                                           // latency fails this test and takes the sign-in path
                                           // below.
                                           if (!player.empty() && player == c->playerId) {
                                               backend.Accounts().SetLinkedToProvider(player, true);
                                               return;
                                           }
                                           const SignInResult result =
                                               backend.Accounts().SignIn(c->Profile(), c->PlayerIdOverride());
                                           backend.Accounts().SetLinkedToProvider(result.playerId, true);
                                           // The result can be the current player after all, if
                                           // another sign-in completed while this call waited. The
                                           // token is replaced then too, but ChangePlayer sees the
                                           // same id and raises no event.
                                           if (!c->accessToken.empty()) backend.Accounts().SignOut(c->accessToken);
                                           c->accessToken = result.accessToken;
                                           c->playerName = backend.Accounts().Find(result.playerId)->playerName;
                                           c->ChangePlayer(result.playerId);
                                       });
    }
    Task<void> DeleteAccountAsync() override {
        return connection_->Call<void>(ServiceOperation::DeleteAccount, ServiceId::Authentication, true,
                                       [c = connection_](EmbeddedServices& backend, const std::string& player) {
                                           backend.CloudSave().DeletePlayer(player);
                                           backend.Accounts().Delete(player);
                                           // The deleted player may no longer be the one signed
                                           // in, and then the local state belongs to someone else
                                           // and is kept. Emptying the token also means that
                                           // Shutdown will not try to sign it out later.
                                           if (c->playerId != player) return;
                                           c->accessToken.clear();
                                           c->playerName.clear();
                                           c->ChangePlayer({});
                                       });
    }

private:
    Task<void> SetLinked(bool linked) {
        return connection_->Call<void>(ServiceOperation::LinkProvider, ServiceId::Authentication, true,
                                       [linked](EmbeddedServices& backend, const std::string& player) {
                                           backend.Accounts().SetLinkedToProvider(player, linked);
                                       });
    }
    ConnectionPtr connection_;
};

// Handle to one lobby subscription. It owns the callbacks, and dropping the last reference to it
// disposes the subscription. It has to be held by a shared_ptr, because the async methods call
// shared_from_this().
class EmbeddedLobbyEvents final : public ILobbyEvents, public std::enable_shared_from_this<EmbeddedLobbyEvents> {
public:
    EmbeddedLobbyEvents(ConnectionPtr connection, LobbyStore::SubscriptionId id, std::shared_ptr<LobbyEventCallbacks> callbacks)
        : connection_(std::move(connection)), id_(id), callbacks_(std::move(callbacks)) {}
    // After a Shutdown the id has been disposed and the list cleared, and erasing an absent id
    // does nothing.
    ~EmbeddedLobbyEvents() override {
        if (connection_->IsLive()) connection_->Backend().Lobbies().DisposeSubscription(id_);
        std::erase(connection_->subscriptions, id_);
    }

    const std::shared_ptr<LobbyEventCallbacks>& Callbacks() const override { return callbacks_; }
    // Passes the id the handle already has instead of creating a new subscription. The captured
    // `self` keeps the handle alive during the wait; otherwise its destructor could dispose the id
    // before the work used it.
    Task<void> SubscribeAsync() override {
        return connection_->Call<void>(ServiceOperation::LobbySubscribeAgain, ServiceId::Lobby, true,
                                       [self = shared_from_this()](EmbeddedServices& backend, const std::string&) {
                                           backend.Lobbies().SubscribeAgain(self->id_);
                                       });
    }
    Task<void> UnsubscribeAsync() override {
        return connection_->Call<void>(ServiceOperation::LobbyUnsubscribe, ServiceId::Lobby, true,
                                       [self = shared_from_this()](EmbeddedServices& backend, const std::string&) {
                                           backend.Lobbies().Unsubscribe(self->id_);
                                       });
    }

private:
    ConnectionPtr connection_;
    LobbyStore::SubscriptionId id_;
    std::shared_ptr<LobbyEventCallbacks> callbacks_;
};

// The methods share one shape: name an operation, copy the arguments and let the LobbyStore act
// for the caller. The lambdas capture by value because they run after the method has returned,
// when the caller's references may be gone. Arguments are not checked here; whatever the store
// throws becomes the task's error.
class EmbeddedLobby final : public ILobbyService {
public:
    explicit EmbeddedLobby(ConnectionPtr connection) : connection_(std::move(connection)) {}

    Task<Lobby> CreateLobbyAsync(const std::string& name, int maxPlayers, const CreateLobbyOptions& options) override {
        return Lobbies(ServiceOperation::LobbyCreate, [=](LobbyStore& store, const std::string& player) {
            return store.Create(player, name, maxPlayers, options);
        });
    }
    Task<Lobby> JoinLobbyByIdAsync(const std::string& lobbyId, const JoinLobbyOptions& options) override {
        return Lobbies(ServiceOperation::LobbyJoinById, [=](LobbyStore& store, const std::string& player) {
            return store.JoinById(player, lobbyId, options);
        });
    }
    Task<Lobby> JoinLobbyByCodeAsync(const std::string& lobbyCode, const JoinLobbyOptions& options) override {
        return Lobbies(ServiceOperation::LobbyJoinByCode, [=](LobbyStore& store, const std::string& player) {
            return store.JoinByCode(player, lobbyCode, options);
        });
    }
    // Goes to Call directly because the result is not a Lobby, the type that the Lobbies helper
    // returns.
    Task<LobbyQueryResult> QueryLobbiesAsync(const QueryLobbiesOptions& options) override {
        return connection_->Call<LobbyQueryResult>(ServiceOperation::LobbyQuery, ServiceId::Lobby, true,
                                                   [=](EmbeddedServices& backend, const std::string& player) {
                                                       return backend.Lobbies().Query(player, options);
                                                   });
    }
    Task<Lobby> GetLobbyAsync(const std::string& lobbyId) override {
        return Lobbies(ServiceOperation::LobbyGet,
                       [=](LobbyStore& store, const std::string& player) { return store.Get(player, lobbyId); });
    }
    Task<Lobby> ReconnectToLobbyAsync(const std::string& lobbyId) override {
        return Lobbies(ServiceOperation::LobbyReconnect,
                       [=](LobbyStore& store, const std::string& player) { return store.Reconnect(player, lobbyId); });
    }
    Task<Lobby> UpdateLobbyAsync(const std::string& lobbyId, const UpdateLobbyOptions& options) override {
        return Lobbies(ServiceOperation::LobbyUpdate, [=](LobbyStore& store, const std::string& player) {
            return store.Update(player, lobbyId, options);
        });
    }
    // Two ids are in play: `player` is the signed-in caller and `playerId` the member to change.
    // The store receives both, the caller first; RemovePlayerAsync does the same.
    Task<Lobby> UpdatePlayerAsync(const std::string& lobbyId, const std::string& playerId,
                                  const UpdatePlayerOptions& options) override {
        return Lobbies(ServiceOperation::LobbyUpdatePlayer, [=](LobbyStore& store, const std::string& player) {
            return store.UpdatePlayer(player, lobbyId, playerId, options);
        });
    }
    Task<void> RemovePlayerAsync(const std::string& lobbyId, const std::string& playerId) override {
        return Void(ServiceOperation::LobbyRemovePlayer,
                    [=](LobbyStore& store, const std::string& player) { store.RemovePlayer(player, lobbyId, playerId); });
    }
    Task<void> DeleteLobbyAsync(const std::string& lobbyId) override {
        return Void(ServiceOperation::LobbyDelete,
                    [=](LobbyStore& store, const std::string& player) { store.Delete(player, lobbyId); });
    }
    Task<void> SendHeartbeatPingAsync(const std::string& lobbyId) override {
        return Void(ServiceOperation::LobbyHeartbeat,
                    [=](LobbyStore& store, const std::string& player) { store.Heartbeat(player, lobbyId); });
    }
    Task<std::shared_ptr<ILobbyEvents>> SubscribeToLobbyEventsAsync(const std::string& lobbyId,
                                                                    std::shared_ptr<LobbyEventCallbacks> callbacks) override {
        // A null argument becomes an empty set of callbacks, so the handle's Callbacks() is not
        // null and handlers can be added later.
        if (!callbacks) callbacks = std::make_shared<LobbyEventCallbacks>();
        return connection_->Call<std::shared_ptr<ILobbyEvents>>(
            ServiceOperation::LobbySubscribe, ServiceId::Lobby, true,
            [c = connection_, lobbyId, callbacks](EmbeddedServices& backend, const std::string& player) {
                const auto deliver = EmbeddedConnection::Deliverer(c);
                // The handle owns the callbacks and the sink refers to them weakly, so events end
                // once the handle and the caller's own references are gone.
                std::weak_ptr<LobbyEventCallbacks> weak = callbacks;
                LobbyEventSink sink;
                sink.changed = [deliver, weak](const LobbyChanges& changes) {
                    deliver([weak, changes] {
                        if (auto target = weak.lock()) target->LobbyChanged.Invoke(changes);
                    });
                };
                sink.kicked = [deliver, weak] {
                    deliver([weak] {
                        if (auto target = weak.lock()) target->KickedFromLobby.Invoke();
                    });
                };
                sink.stateChanged = [deliver, weak](LobbyConnectionState state) {
                    deliver([weak, state] {
                        if (auto target = weak.lock()) target->ConnectionStateChanged.Invoke(state);
                    });
                };
                // Events raised inside Subscribe are buffered. They run when the handle already
                // exists but before the task yields it, so handlers that should see them must be
                // attached before subscribing.
                const auto id = backend.Lobbies().Subscribe(player, lobbyId, std::move(sink));
                // Recorded so that Shutdown can dispose the subscription if the handle is still
                // alive by then.
                c->subscriptions.push_back(id);
                return std::shared_ptr<ILobbyEvents>(std::make_shared<EmbeddedLobbyEvents>(c, id, callbacks));
            });
    }

private:
    // Adapts work on the LobbyStore to the form Call expects, and fixes the service id and the
    // need for a signed-in player for the methods above.
    template <class Work>
    Task<Lobby> Lobbies(ServiceOperation operation, Work work) {
        return connection_->Call<Lobby>(operation, ServiceId::Lobby, true,
                                        [work = std::move(work)](EmbeddedServices& backend, const std::string& player) {
                                            return work(backend.Lobbies(), player);
                                        });
    }
    // Counterpart of Lobbies for operations whose task carries no value.
    template <class Work>
    Task<void> Void(ServiceOperation operation, Work work) {
        return connection_->Call<void>(operation, ServiceId::Lobby, true,
                                       [work = std::move(work)](EmbeddedServices& backend, const std::string& player) {
                                           work(backend.Lobbies(), player);
                                       });
    }
    ConnectionPtr connection_;
};

// The three requests form a chain: an allocation is created, a join code is requested with the
// allocation's id, and a player joins with that code. The store is given the caller's id each
// time, and all three fail when nobody is signed in.
class EmbeddedRelay final : public IRelayService {
public:
    explicit EmbeddedRelay(ConnectionPtr connection) : connection_(std::move(connection)) {}

    Task<RelayAllocation> CreateAllocationAsync(int maxConnections, const std::string& region) override {
        return connection_->Call<RelayAllocation>(ServiceOperation::RelayCreateAllocation, ServiceId::Relay, true,
                                                  [=](EmbeddedServices& backend, const std::string& player) {
                                                      return backend.Relay().CreateAllocation(player, maxConnections, region);
                                                  });
    }
    Task<std::string> GetJoinCodeAsync(const std::string& allocationId) override {
        return connection_->Call<std::string>(ServiceOperation::RelayGetJoinCode, ServiceId::Relay, true,
                                              [=](EmbeddedServices& backend, const std::string& player) {
                                                  return backend.Relay().GetJoinCode(player, allocationId);
                                              });
    }
    Task<RelayJoinAllocation> JoinAllocationAsync(const std::string& joinCode) override {
        return connection_->Call<RelayJoinAllocation>(ServiceOperation::RelayJoinAllocation, ServiceId::Relay, true,
                                                      [=](EmbeddedServices& backend, const std::string& player) {
                                                          return backend.Relay().JoinAllocation(player, joinCode);
                                                      });
    }

private:
    ConnectionPtr connection_;
};

// Its initialization state lives on the connection, so ChangePlayer can reset it without knowing
// this client. It has to be held by a shared_ptr, since InitializeAsync captures
// shared_from_this().
class EmbeddedFriends final : public IFriendsService, public std::enable_shared_from_this<EmbeddedFriends> {
public:
    explicit EmbeddedFriends(ConnectionPtr connection) : connection_(std::move(connection)) {}

    // Registers for the player who made the call. Calling it again replaces the earlier listener
    // instead of adding one.
    Task<void> InitializeAsync() override {
        return connection_->Call<void>(ServiceOperation::FriendsInitialize, ServiceId::Friends, true,
                                       [self = shared_from_this()](EmbeddedServices& backend, const std::string& player) {
                                           self->Listen(backend, player);
                                       });
    }
    // Both tests count. If "a" starts the initialization and "b" signs in before it runs, the flag
    // becomes true with friendsPlayerId "a", and the comparison still answers false for "b".
    bool IsInitialized() const override {
        return connection_->friendsInitialized && connection_->friendsPlayerId == connection_->playerId;
    }
    Task<void> ForceRelationshipsRefreshAsync() override {
        // Relationships are read from the service itself, so a refresh only confirms it answers.
        return connection_->Call<void>(ServiceOperation::FriendsRefresh, ServiceId::Friends, true,
                                       [](EmbeddedServices&, const std::string&) {});
    }
    // Reads the backend directly, without latency or planned failures. The list is empty before
    // initialization and after a disconnect as well as for a player without relationships, so
    // callers that care check IsInitialized() too.
    std::vector<Relationship> Relationships() const override {
        if (!IsInitialized() || !connection_->IsLive()) return {};
        return connection_->Backend().Friends().Relationships(connection_->playerId);
    }
    std::vector<Relationship> Friends() const override { return OfType(RelationshipType::Friend); }
    std::vector<Relationship> IncomingFriendRequests() const override { return OfType(RelationshipType::IncomingRequest); }
    std::vector<Relationship> OutgoingFriendRequests() const override { return OfType(RelationshipType::OutgoingRequest); }
    std::vector<Relationship> Blocks() const override { return OfType(RelationshipType::Block); }

    Task<Relationship> AddFriendAsync(const std::string& memberId) override {
        return Relate(ServiceOperation::FriendsAdd,
                      [=](FriendsStore& store, const std::string& player) { return store.AddFriend(player, memberId); });
    }
    Task<Relationship> AddFriendByNameAsync(const std::string& memberName) override {
        return Relate(ServiceOperation::FriendsAddByName, [=](FriendsStore& store, const std::string& player) {
            return store.AddFriendByName(player, memberName);
        });
    }
    // The four delete methods share the operation FriendsDelete, so a latency or failure planned
    // for it applies to them all. The relationship type tells the store which entry is meant.
    Task<void> DeleteFriendAsync(const std::string& memberId) override { return Delete(RelationshipType::Friend, memberId); }
    Task<void> DeleteIncomingFriendRequestAsync(const std::string& memberId) override {
        return Delete(RelationshipType::IncomingRequest, memberId);
    }
    Task<void> DeleteOutgoingFriendRequestAsync(const std::string& memberId) override {
        return Delete(RelationshipType::OutgoingRequest, memberId);
    }
    Task<Relationship> AddBlockAsync(const std::string& memberId) override {
        return Relate(ServiceOperation::FriendsBlock,
                      [=](FriendsStore& store, const std::string& player) { return store.AddBlock(player, memberId); });
    }
    Task<void> DeleteBlockAsync(const std::string& memberId) override { return Delete(RelationshipType::Block, memberId); }
    Task<void> SetPresenceAsync(Availability availability, const std::string& activity) override {
        return connection_->Call<void>(ServiceOperation::FriendsSetPresence, ServiceId::Friends, true,
                                       [=](EmbeddedServices& backend, const std::string& player) {
                                           backend.Friends().SetPresence(player, availability, activity);
                                       });
    }

private:
    // Runs as the work of InitializeAsync, so events raised while the listener is being registered
    // are buffered and reach handlers before that task completes.
    void Listen(EmbeddedServices& backend, const std::string& player) {
        // The previous listener goes first. Its id is overwritten below, so it could not be
        // removed afterwards and its events would keep arriving beside the new ones.
        connection_->ResetFriends();
        const auto deliver = EmbeddedConnection::Deliverer(connection_);
        // The backend keeps the sink, so it refers to this client weakly, and an event that runs
        // after the client is gone is dropped.
        std::weak_ptr<EmbeddedFriends> weak = weak_from_this();
        FriendsEventSink sink;
        sink.relationshipAdded = [deliver, weak](const Relationship& relationship) {
            deliver([weak, relationship] {
                if (auto self = weak.lock()) self->RelationshipAdded.Invoke(relationship);
            });
        };
        sink.relationshipDeleted = [deliver, weak](const Relationship& relationship) {
            deliver([weak, relationship] {
                if (auto self = weak.lock()) self->RelationshipDeleted.Invoke(relationship);
            });
        };
        sink.presenceUpdated = [deliver, weak](const std::string& memberId, const Presence& presence) {
            deliver([weak, memberId, presence] {
                if (auto self = weak.lock()) self->PresenceUpdated.Invoke(memberId, presence);
            });
        };
        connection_->friendsListener = backend.Friends().Listen(player, std::move(sink));
        connection_->friendsPlayerId = player;
        connection_->friendsInitialized = true;
    }
    // Filters a fresh copy of the list and keeps its order: with Friend, Block, Friend, Friends()
    // gives two entries and Blocks() one.
    std::vector<Relationship> OfType(RelationshipType type) const {
        std::vector<Relationship> all = Relationships();
        std::erase_if(all, [type](const Relationship& r) { return r.type != type; });
        return all;
    }
    template <class Work>
    Task<Relationship> Relate(ServiceOperation operation, Work work) {
        return connection_->Call<Relationship>(operation, ServiceId::Friends, true,
                                               [work = std::move(work)](EmbeddedServices& backend, const std::string& player) {
                                                   return work(backend.Friends(), player);
                                               });
    }
    Task<void> Delete(RelationshipType type, const std::string& memberId) {
        return connection_->Call<void>(ServiceOperation::FriendsDelete, ServiceId::Friends, true,
                                       [=](EmbeddedServices& backend, const std::string& player) {
                                           backend.Friends().Delete(player, type, memberId);
                                       });
    }
    ConnectionPtr connection_;
};

// Works on the session that the connection opened in Start. Chat login is separate from
// authentication: LoginAsync passes the signed-in player to the session, and a later ChangePlayer
// does not touch it.
class EmbeddedTextChat final : public ITextChatService {
public:
    explicit EmbeddedTextChat(ConnectionPtr connection) : connection_(std::move(connection)) {}

    // Calls no store. The flag is set once the latency has passed, and stays as it was if a
    // failure was planned.
    Task<void> InitializeAsync() override {
        return connection_->Call<void>(ServiceOperation::ChatInitialize, ServiceId::TextChat, false,
                                       [c = connection_](EmbeddedServices&, const std::string&) { c->chatInitialized = true; });
    }
    bool IsInitialized() const override { return connection_->chatInitialized; }
    Task<void> LoginAsync(const ChatLoginOptions& options) override {
        return Chat(ServiceOperation::ChatLogin, [=](ChatStore& chat, ChatStore::SessionId session, const std::string& player) {
            chat.Login(session, player, options.displayName);
        });
    }
    // Needs no signed-in player, so the session can still be logged out after the player has
    // signed out of authentication.
    Task<void> LogoutAsync() override {
        return connection_->Call<void>(ServiceOperation::ChatLogout, ServiceId::TextChat, false,
                                       [c = connection_](EmbeddedServices& backend, const std::string&) {
                                           backend.Chat().Logout(c->chatSession);
                                       });
    }
    // Asks the store instead of keeping a flag here, so a change in the session shows at once. A
    // disconnected client counts as logged out.
    bool IsLoggedIn() const override { return connection_->IsLive() && connection_->Backend().Chat().IsLoggedIn(connection_->chatSession); }
    std::string SignedInPlayerId() const override {
        return connection_->IsLive() ? connection_->Backend().Chat().LoggedInPlayerId(connection_->chatSession) : std::string();
    }
    Task<void> JoinGroupChannelAsync(const std::string& channel, bool textOnly) override {
        return Chat(ServiceOperation::ChatJoinChannel, [=](ChatStore& chat, ChatStore::SessionId session, const std::string&) {
            chat.JoinGroupChannel(session, channel, textOnly);
        });
    }
    Task<void> LeaveChannelAsync(const std::string& channel) override {
        return Chat(ServiceOperation::ChatLeaveChannel, [=](ChatStore& chat, ChatStore::SessionId session, const std::string&) {
            chat.LeaveChannel(session, channel);
        });
    }
    std::vector<std::string> ActiveChannels() const override {
        return connection_->IsLive() ? connection_->Backend().Chat().ActiveChannels(connection_->chatSession)
                                     : std::vector<std::string>{};
    }
    Task<void> SendMessageAsync(const std::string& channel, const std::string& text, const std::string& metadata) override {
        return Chat(ServiceOperation::ChatSendMessage, [=](ChatStore& chat, ChatStore::SessionId session, const std::string&) {
            chat.SendMessage(session, channel, text, metadata);
        });
    }

private:
    // Adds the connection's session id to the arguments and requires a signed-in player, which
    // InitializeAsync and LogoutAsync avoid by using Call directly.
    template <class Work>
    Task<void> Chat(ServiceOperation operation, Work work) {
        return connection_->Call<void>(operation, ServiceId::TextChat, true,
                                       [c = connection_, work = std::move(work)](EmbeddedServices& backend, const std::string& player) {
                                           work(backend.Chat(), c->chatSession, player);
                                       });
    }
    ConnectionPtr connection_;
};

// Passes the function name and the JSON text through as given, without parsing either. An
// exception from the function call becomes the task's error.
class EmbeddedCloudFunctions final : public ICloudFunctionService {
public:
    explicit EmbeddedCloudFunctions(ConnectionPtr connection) : connection_(std::move(connection)) {}
    Task<std::string> CallAsync(const std::string& name, const std::string& argumentsJson) override {
        return connection_->Call<std::string>(ServiceOperation::CloudFunctionCall, ServiceId::CloudFunctions, true,
                                              [=](EmbeddedServices& backend, const std::string& player) {
                                                  return backend.Functions().Call(player, name, argumentsJson);
                                              });
    }

private:
    ConnectionPtr connection_;
};

// Serves a local copy, so a change on the backend shows after the next fetch. A failed fetch
// leaves the earlier values in place, and no player is needed.
class EmbeddedRemoteConfig final : public IRemoteConfigService {
public:
    explicit EmbeddedRemoteConfig(ConnectionPtr connection) : connection_(std::move(connection)) {}
    Task<void> FetchConfigsAsync() override {
        return connection_->Call<void>(ServiceOperation::RemoteConfigFetch, ServiceId::RemoteConfig, false,
                                       [c = connection_](EmbeddedServices& backend, const std::string&) {
                                           c->remoteConfig = backend.RemoteConfig().Snapshot();
                                       });
    }
    // The reference stays valid across fetches while its content is replaced, so a caller that
    // compares old and new values must copy the old ones first.
    const RemoteConfigValues& Config() const override { return connection_->remoteConfig; }

private:
    ConnectionPtr connection_;
};

class EmbeddedModeration final : public IModerationService {
public:
    explicit EmbeddedModeration(ConnectionPtr connection) : connection_(std::move(connection)) {}
    Task<void> ReportPlayerAsync(const std::string& reportedPlayerId, const std::string& reason,
                                 const std::string& details) override {
        return connection_->Call<void>(ServiceOperation::ModerationReport, ServiceId::Moderation, true,
                                       [=](EmbeddedServices& backend, const std::string& player) {
                                           // The time is taken when the report is recorded, after
                                           // the latency: a call made at 10 with a latency of 2 is
                                           // stamped about 12 if the service clock keeps pace with
                                           // the runtime.
                                           backend.Reports().Record({player, reportedPlayerId, reason, details, backend.Clock().Now()});
                                       });
    }

private:
    ConnectionPtr connection_;
};

// Values and keys are copied at the call, so later changes by the caller do not alter a pending
// request. A save started by "a" is stored for "a" even if "b" signs in before it runs.
class EmbeddedCloudSave final : public ICloudSaveService {
public:
    explicit EmbeddedCloudSave(ConnectionPtr connection) : connection_(std::move(connection)) {}
    Task<void> SaveAsync(const std::map<std::string, std::string>& values) override {
        return connection_->Call<void>(ServiceOperation::CloudSaveSave, ServiceId::CloudSave, true,
                                       [=](EmbeddedServices& backend, const std::string& player) { backend.CloudSave().Save(player, values); });
    }
    Task<std::map<std::string, std::string>> LoadAsync(const std::set<std::string>& keys) override {
        return connection_->Call<std::map<std::string, std::string>>(
            ServiceOperation::CloudSaveLoad, ServiceId::CloudSave, true,
            [=](EmbeddedServices& backend, const std::string& player) { return backend.CloudSave().Load(player, keys); });
    }
    Task<void> DeleteAsync(const std::string& key) override {
        return connection_->Call<void>(ServiceOperation::CloudSaveDelete, ServiceId::CloudSave, true,
                                       [=](EmbeddedServices& backend, const std::string& player) { backend.CloudSave().Delete(player, key); });
    }

private:
    ConnectionPtr connection_;
};

class EmbeddedLeaderboards final : public ILeaderboardService {
public:
    explicit EmbeddedLeaderboards(ConnectionPtr connection) : connection_(std::move(connection)) {}
    Task<LeaderboardEntry> AddPlayerScoreAsync(const std::string& leaderboardId, double score) override {
        return connection_->Call<LeaderboardEntry>(ServiceOperation::LeaderboardAddScore, ServiceId::Leaderboards, true,
                                                   [=](EmbeddedServices& backend, const std::string& player) {
                                                       return backend.Leaderboards().AddScore(player, leaderboardId, score);
                                                   });
    }
    Task<LeaderboardEntry> GetPlayerScoreAsync(const std::string& leaderboardId) override {
        return connection_->Call<LeaderboardEntry>(ServiceOperation::LeaderboardGetPlayerScore, ServiceId::Leaderboards, true,
                                                   [=](EmbeddedServices& backend, const std::string& player) {
                                                       return backend.Leaderboards().GetPlayerScore(player, leaderboardId);
                                                   });
    }
    // The store is not told who asks, yet the call still requires a signed-in player. The offset
    // and limit are passed on without a range check.
    Task<std::vector<LeaderboardEntry>> GetScoresAsync(const std::string& leaderboardId, int offset, int limit) override {
        return connection_->Call<std::vector<LeaderboardEntry>>(
            ServiceOperation::LeaderboardGetScores, ServiceId::Leaderboards, true,
            [=](EmbeddedServices& backend, const std::string&) { return backend.Leaderboards().GetScores(leaderboardId, offset, limit); });
    }

private:
    ConnectionPtr connection_;
};

class EmbeddedAnalytics final : public IAnalyticsService {
public:
    explicit EmbeddedAnalytics(ConnectionPtr connection) : connection_(std::move(connection)) {}
    // There is no task to report through, so an event is dropped silently when the client is
    // disconnected or a failure is planned.
    void RecordEvent(const std::string& name, const std::map<std::string, AnalyticsValue>& parameters) override {
        if (!connection_->IsLive()) return;
        EmbeddedServices& backend = connection_->Backend();
        // Only the plan's failure is used: its latency is ignored and the event is recorded before
        // this returns. With nobody signed in, the player id recorded is empty.
        if (backend.Controls().Begin(ServiceOperation::AnalyticsRecordEvent, connection_->playerId).failure) return;
        backend.Analytics().Record({connection_->playerId, name, parameters, backend.Clock().Now()});
    }

private:
    ConnectionPtr connection_;
};

}  // namespace

EmbeddedServicesClient::EmbeddedServicesClient(Runtime& runtime) : runtime_(runtime) {
    // Made first, so that they outlive this client.
    runtime.Get<OnlineServices>();
    runtime.Get<CompletionQueue>();
    runtime.Get<TaskScheduler>();
}

EmbeddedServicesClient::~EmbeddedServicesClient() { Detach(); }

// Replaces any earlier connection. The order is connection, then the handlers that lead from its
// events to the clients' public events, then installation, so the clients are wired up before
// OnlineServices receives them.
void EmbeddedServicesClient::Attach(EmbeddedServices& backend, EmbeddedConnectOptions options) {
    Detach();
    auto connection = std::make_shared<EmbeddedConnection>(runtime_, backend, std::move(options));
    connection->Start();
    connection_ = connection;

    auto authentication = std::make_shared<EmbeddedAuthentication>(connection);
    // The clients own the connection, so it refers back to them weakly. A strong capture would
    // form a cycle that keeps both alive after Detach.
    connection->onPlayerChanged = [weak = std::weak_ptr<EmbeddedAuthentication>(authentication)](const std::string& id) {
        if (auto alive = weak.lock()) alive->PlayerChanged.Invoke(id);
    };
    auto chat = std::make_shared<EmbeddedTextChat>(connection);
    std::weak_ptr<EmbeddedTextChat> weakChat = chat;
    connection->onChatMessage = [weakChat](const ChatMessage& message) {
        if (auto alive = weakChat.lock()) alive->ChannelMessageReceived.Invoke(message);
    };
    connection->onChannelLeft = [weakChat](const std::string& channel) {
        if (auto alive = weakChat.lock()) alive->ChannelLeft.Invoke(channel);
    };
    connection->onLoggedOut = [weakChat] {
        if (auto alive = weakChat.lock()) alive->LoggedOut.Invoke();
    };
    connection->onConnectionFailed = [weakChat] {
        if (auto alive = weakChat.lock()) alive->ConnectionFailedToRecover.Invoke();
    };

    // OnlineServices receives the owning references. Once it and any other holders release a
    // client, the weak handlers above find nothing and drop the event.
    ServiceClients clients;
    clients.authentication = authentication;
    clients.lobby = std::make_shared<EmbeddedLobby>(connection);
    clients.relay = std::make_shared<EmbeddedRelay>(connection);
    clients.friends = std::make_shared<EmbeddedFriends>(connection);
    clients.textChat = chat;
    clients.cloudFunctions = std::make_shared<EmbeddedCloudFunctions>(connection);
    clients.remoteConfig = std::make_shared<EmbeddedRemoteConfig>(connection);
    clients.moderation = std::make_shared<EmbeddedModeration>(connection);
    clients.cloudSave = std::make_shared<EmbeddedCloudSave>(connection);
    clients.leaderboards = std::make_shared<EmbeddedLeaderboards>(connection);
    clients.analytics = std::make_shared<EmbeddedAnalytics>(connection);
    // Does nothing on the backend but still goes through Call, so initialization can be delayed or
    // made to fail like the other operations, and it fails after a disconnect.
    clients.initialize = [connection] {
        return connection->Call<void>(ServiceOperation::Initialize, ServiceId::Authentication, false,
                                      [](EmbeddedServices&, const std::string&) {});
    };
    runtime_.Get<OnlineServices>().Install(std::move(clients));
}

// Does nothing without a connection, so the destructor and Attach can call it freely. Shutdown
// comes before reset() because clients and pending calls may hold the connection too; dropping
// this reference alone would leave them connected.
void EmbeddedServicesClient::Detach() {
    if (!connection_) return;
    connection_->Shutdown();
    connection_.reset();
    // A null result means that there is nothing to uninstall from.
    if (auto* services = runtime_.Find<OnlineServices>()) services->Uninstall();
}

// Can turn false without a Detach: when the backend shuts down, the connection object stays here
// but is no longer live.
bool EmbeddedServicesClient::IsAttached() const { return connection_ && connection_->IsLive(); }

// Returns a reference, so the detached case needs a string with static lifetime. When attached,
// the string belongs to the connection, so copy it to keep it across Detach.
const std::string& EmbeddedServicesClient::Profile() const {
    static const std::string none;
    return connection_ ? connection_->Profile() : none;
}

// Ignored without a connection and not remembered for the next Attach, which takes the id from its
// options.
void EmbeddedServicesClient::SetPlayerIdOverride(std::string playerId) {
    if (connection_) connection_->SetPlayerIdOverride(std::move(playerId));
}

// Zero stands for having no connection.
ChatStore::SessionId EmbeddedServicesClient::ChatSession() const { return connection_ ? connection_->chatSession : 0; }

// Uses the runtime's own client, so connecting the same runtime again replaces its first
// connection, even if that led to another backend. Other runtimes connected to this backend keep
// theirs.
EmbeddedServicesClient& EmbeddedServices::Connect(Runtime& runtime, EmbeddedConnectOptions options) {
    auto& client = runtime.Get<EmbeddedServicesClient>();
    client.Attach(*this, std::move(options));
    return client;
}

}  // namespace engine
