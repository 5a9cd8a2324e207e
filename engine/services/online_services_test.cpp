// The embedded services as runtimes see them: tasks that complete in the caller's frames, after
// the injected latency, events delivered in the receiver's frames, and one backend shared by
// several runtimes.
#include "engine/services/online_services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/services/embedded_services_client.h"
#include "engine/services/embedded_services.h"
#include "engine/services/service_error.h"
#include "engine/services/service_ids.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// An error of another type gives -1, so a wrong exception shows up as a mismatch in the
// comparison.
int ReasonOf(const std::exception_ptr& error) {
    const ServiceError* serviceError = AsServiceError(error);
    return serviceError ? serviceError->Reason() : -1;
}

class OnlineServicesTest : public ::testing::Test {
protected:
    // Only the host moves the shared service clock. Both players are signed in first, because
    // lobby calls without a player are refused as unauthorized.
    void SetUp() override {
        backend.Connect(host, {.drivesClock = true});
        backend.Connect(guest);
        for (Runtime* runtime : {&host, &guest}) {
            ASSERT_TRUE(Run(Services(*runtime).Authentication()->SignInAnonymouslyAsync()).IsCompleted());
        }
    }

    static OnlineServices& Services(Runtime& runtime) { return runtime.Get<OnlineServices>(); }
    ILobbyService& Lobbies(Runtime& runtime) { return *Services(runtime).Lobby(); }
    std::string Id(Runtime& runtime) { return Services(runtime).Authentication()->PlayerId(); }

    // Steps both runtimes, frame by frame, until the task is done (or `frames` have passed).
    template <class T>
    const Task<T>& Run(const Task<T>& task, int frames = 600) {
        // A task that outlasts the frames is returned still pending, so tests that depend on
        // success check IsCompleted or read the result.
        for (int i = 0; i < frames && task.IsPending(); ++i) StepBoth(1);
        // This is the caller's own task by reference. Reading a temporary's result in the same
        // expression is fine, but to keep the task it must be copied, as `const auto` does.
        return task;
    }
    // The host always ticks first, so what its frame sends to the guest can arrive within the same
    // round.
    void StepBoth(int frames, float seconds = kFrame) {
        for (int i = 0; i < frames; ++i) {
            host.Tick(seconds);
            guest.Tick(seconds);
        }
    }
    Lobby HostLobby() {
        CreateLobbyOptions options;
        // "joinCode" names no visibility and is public; "hidden" and the player's "proof" are for
        // members, which gives the tests both kinds.
        options.data = {{"joinCode", {"CODE42"}}, {"hidden", {"h", DataVisibility::Member}}};
        options.player.data = {{"proof", {"digest", DataVisibility::Member}}};
        return Run(Lobbies(host).CreateLobbyAsync("World", 4, options)).Result();
    }

    // Members are destroyed in reverse order, so both runtimes go before the backend they are
    // connected to.
    EmbeddedServices backend;
    Runtime host{{.name = "host"}};
    Runtime guest{{.name = "guest"}};
};

TEST_F(OnlineServicesTest, TwoRuntimesShareOneLobby) {
    EXPECT_FALSE(Id(host).empty());
    EXPECT_NE(Id(host), Id(guest)) << "each runtime signs in as its own profile";
    // The id follows from the runtime's name alone, so the test can compute the expected value
    // itself.
    EXPECT_EQ(Id(host), StablePlayerId("host"));

    const Lobby created = HostLobby();
    const auto listed = Run(Lobbies(guest).QueryLobbiesAsync({.count = 100})).Result();
    ASSERT_EQ(listed.results.size(), 1u);
    EXPECT_EQ(listed.results[0].id, created.id);
    EXPECT_FALSE(listed.results[0].data.contains("hidden"));

    const Lobby joined = Run(Lobbies(guest).JoinLobbyByIdAsync(created.id, {})).Result();
    EXPECT_EQ(joined.data.at("hidden").value, "h");
    // The host reads the lobby anew because its copy from the creation does not follow later
    // changes; the join shows as a second player and a higher version.
    const Lobby seenByHost = Run(Lobbies(host).GetLobbyAsync(created.id)).Result();
    ASSERT_EQ(seenByHost.players.size(), 2u);
    EXPECT_EQ(seenByHost.players[1].id, Id(guest));
    EXPECT_GT(seenByHost.version, created.version);

    // The relay code made in one runtime is redeemed in the other, and the guest's allocation must
    // point back to the host's.
    auto& relay = *Services(host).Relay();
    const RelayAllocation allocation = Run(relay.CreateAllocationAsync(1)).Result();
    const std::string code = Run(relay.GetJoinCodeAsync(allocation.allocationId)).Result();
    EXPECT_EQ(Run(Services(guest).Relay()->JoinAllocationAsync(code)).Result().hostAllocationId, allocation.allocationId);
    // The task is copied here, so its error can still be read in the next statement.
    const auto unknown = Run(Services(guest).Relay()->JoinAllocationAsync("NOSUCH"));
    EXPECT_EQ(ReasonOf(unknown.Error()), static_cast<int>(ServiceReason::RelayJoinCodeNotFound));
}

TEST_F(OnlineServicesTest, CallsCompleteInTheCallersFrameAfterTheirLatency) {
    const Lobby lobby = HostLobby();
    backend.Controls().SetLatency(ServiceOperation::LobbyGet, 0.5);

    std::vector<std::string> seen;
    // The coroutine reaches its captures through the lambda object, so the lambda is a named local
    // that outlives the task; one called as a temporary would leave them dangling after the first
    // suspension.
    auto read = [&]() -> Task<void> {
        const Lobby answer = co_await Lobbies(host).GetLobbyAsync(lobby.id);
        // Noting the current runtime's name proves that the code after the await resumed in the
        // host's frame.
        seen.push_back(Runtime::Current().Name() + ":" + answer.name);
    };
    Task<void> task = read();
    EXPECT_TRUE(task.IsPending()) << "never completes inside the call";
    // The guest does not drive the clock, so its 60 frames also leave the injected 0.5 s
    // untouched.
    guest.Step(60);
    EXPECT_TRUE(task.IsPending()) << "another runtime's frames do not complete it";
    host.Step(24, 1.0f / 60.0f);  // 0.4 s
    EXPECT_TRUE(task.IsPending());
    // 24 + 7 = 31 frames make about 0.517 s, just past the latency, while the 24 before made only
    // 0.4 s.
    host.Step(7, 1.0f / 60.0f);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(seen, std::vector<std::string>{"host:World"});

    // Without latency a call completes at the start of the next frame.
    backend.Controls().SetLatency(ServiceOperation::LobbyGet, 0.0);
    host.Step(70);  // past the read allowance
    auto next = Lobbies(host).GetLobbyAsync(lobby.id);
    host.Tick(kFrame);
    EXPECT_TRUE(next.IsCompleted());
}

TEST_F(OnlineServicesTest, InjectedFailuresFaultTheTaskWithoutReachingTheService) {
    const Lobby lobby = HostLobby();
    auto& controls = backend.Controls();
    // The injected failure applies once and only to the host's player, so the guest's update below
    // still meets the service's own refusal.
    controls.FailNext(ServiceOperation::LobbyUpdate,
                      std::make_exception_ptr(ServiceError::Lobby(LobbyReason::Conflict, "injected")), 1, Id(host));
    // Counting restarts after the setup, so the total below covers just the updates of this test.
    controls.ResetCallCounts();

    const auto failed = Run(Lobbies(host).UpdateLobbyAsync(lobby.id, {.name = std::string("Renamed")}));
    EXPECT_EQ(ReasonOf(failed.Error()), static_cast<int>(LobbyReason::Conflict));
    // The stored name has not changed, which shows that the failure came before the store was
    // touched.
    EXPECT_EQ(backend.Lobbies().Find(lobby.id)->name, "World");

    const auto refused = Run(Lobbies(guest).UpdateLobbyAsync(lobby.id, {.name = std::string("Mine")}));
    EXPECT_EQ(ReasonOf(refused.Error()), static_cast<int>(LobbyReason::Forbidden));
    EXPECT_TRUE(Run(Lobbies(host).UpdateLobbyAsync(lobby.id, {.name = std::string("Renamed")})).IsCompleted());
    // All three attempts count: the injected failure, the guest's refusal and the successful
    // update.
    EXPECT_EQ(controls.CallCount(ServiceOperation::LobbyUpdate), 3);

    // Without a signed-in player the call is refused as unauthorized, even though the guest could
    // have read this public lobby as a stranger.
    Services(guest).Authentication()->SignOut();
    const auto anonymous = Run(Lobbies(guest).GetLobbyAsync(lobby.id));
    EXPECT_EQ(ReasonOf(anonymous.Error()), static_cast<int>(LobbyReason::Unauthorized));
}

TEST_F(OnlineServicesTest, EventsArriveInTheReceiversFramesAndHandlersLeaveById) {
    const Lobby lobby = HostLobby();
    // The guest joins before it subscribes, since strangers may not subscribe and the join itself
    // should not be counted as a change.
    Run(Lobbies(guest).JoinLobbyByIdAsync(lobby.id, {}));

    auto callbacks = std::make_shared<LobbyEventCallbacks>();
    std::vector<LobbyConnectionState> states;
    int changes = 0, removedCalls = 0, kicked = 0;
    callbacks->ConnectionStateChanged.AddListener([&](LobbyConnectionState s) { states.push_back(s); });
    callbacks->LobbyChanged.AddListener([&](const LobbyChanges&) { ++changes; });
    // Two listeners sit on the same event, so removing one by its id can be shown to leave the
    // other in place.
    const ListenerId removed = callbacks->LobbyChanged.AddListener([&](const LobbyChanges&) { ++removedCalls; });
    callbacks->KickedFromLobby.AddListener([&] { ++kicked; });

    std::vector<LobbyConnectionState> statesAtCompletion;
    std::shared_ptr<ILobbyEvents> events;
    auto subscribe = [&]() -> Task<void> {
        events = co_await Lobbies(guest).SubscribeToLobbyEventsAsync(lobby.id, callbacks);
        // The states are copied straight after the await; checking them only after Run could hide
        // states that arrived later in that frame.
        statesAtCompletion = states;
    };
    ASSERT_TRUE(Run(subscribe()).IsCompleted());
    EXPECT_EQ(events->Callbacks(), callbacks);
    EXPECT_EQ(statesAtCompletion, (std::vector{LobbyConnectionState::Subscribing, LobbyConnectionState::Subscribed}))
        << "the states of a subscription arrive before its call completes";

    callbacks->LobbyChanged.RemoveListener(removed);
    auto update = Lobbies(host).UpdateLobbyAsync(lobby.id, {.data = {{"map", DataObject{"Cave"}}}});
    // Only the host ticks, which finishes its own update while the event for the guest waits for a
    // guest frame.
    host.Tick(kFrame);
    ASSERT_TRUE(update.IsCompleted());
    EXPECT_EQ(changes, 0) << "not delivered in the host's frame";
    guest.Tick(kFrame);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(removedCalls, 0);

    Run(Lobbies(host).RemovePlayerAsync(lobby.id, Id(guest)));
    // Run stops as soon as the host's task is done, so one more round makes sure that the guest
    // has had a frame for its events.
    StepBoth(1);
    EXPECT_EQ(kicked, 1);
    EXPECT_EQ(states.back(), LobbyConnectionState::Unsubscribed);
}

TEST_F(OnlineServicesTest, HandleSubscribesAgainUnsubscribesOnceAndReportsDisposal) {
    const Lobby lobby = HostLobby();
    // Callbacks are optional: given none, the handle still offers an object on which listeners can
    // be added.
    auto events = Run(Lobbies(host).SubscribeToLobbyEventsAsync(lobby.id, nullptr)).Result();
    ASSERT_NE(events->Callbacks(), nullptr);

    EXPECT_TRUE(Run(events->UnsubscribeAsync()).IsCompleted());
    EXPECT_EQ(ReasonOf(Run(events->UnsubscribeAsync()).Error()), static_cast<int>(LobbyReason::AlreadyUnsubscribed));
    EXPECT_TRUE(Run(events->SubscribeAsync()).IsCompleted());
    // Subscribing again resets the state that made the second unsubscribe fail, so this one
    // succeeds.
    EXPECT_TRUE(Run(events->UnsubscribeAsync()).IsCompleted()) << "subscribed again, it can unsubscribe again";

    // The subscription is disposed on the backend's side, and the handle reports it as an error of
    // its next call.
    backend.Lobbies().DisposeSubscriptions(lobby.id, Id(host));
    EXPECT_TRUE(IsDisposedError(Run(events->SubscribeAsync()).Error()));

    // A handle dropped while its unsubscribe runs still unsubscribes.
    auto second = Run(Lobbies(host).SubscribeToLobbyEventsAsync(lobby.id, nullptr)).Result();
    auto unsubscribing = second->UnsubscribeAsync();
    // The handle may be destroyed while its call is in flight, so the running task must not depend
    // on the handle object.
    second.reset();
    EXPECT_TRUE(Run(unsubscribing).IsCompleted());
}

TEST_F(OnlineServicesTest, LobbyWithoutHeartbeatsExpiresOnTheDrivenClockAndMembersHearIt) {
    const Lobby lobby = HostLobby();
    Run(Lobbies(guest).JoinLobbyByIdAsync(lobby.id, {}));
    auto callbacks = std::make_shared<LobbyEventCallbacks>();
    bool deleted = false;
    // The flag stays set once a deletion was heard; a later change without it cannot clear the
    // flag again.
    callbacks->LobbyChanged.AddListener([&](const LobbyChanges& c) { deleted = deleted || c.lobbyDeleted; });
    auto events = Run(Lobbies(guest).SubscribeToLobbyEventsAsync(lobby.id, callbacks)).Result();

    for (int beat = 0; beat < 6; ++beat) {  // 60 s with a heartbeat every 10 s
        Run(Lobbies(host).SendHeartbeatPingAsync(lobby.id));
        // Each round is 100 frames of 0.1 s, so 10 s pass between beats, well within the 30 s a
        // lobby lives without one.
        StepBoth(100, 0.1f);
    }
    ASSERT_NE(backend.Lobbies().Find(lobby.id), nullptr);
    EXPECT_FALSE(deleted);

    // 310 frames of 0.1 s are 31 s without a heartbeat, which exceeds the 30 s expiry even before
    // the 10 s since the last beat are counted.
    StepBoth(310, 0.1f);
    EXPECT_EQ(backend.Lobbies().Find(lobby.id), nullptr);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(ReasonOf(Run(Lobbies(guest).ReconnectToLobbyAsync(lobby.id)).Error()), static_cast<int>(LobbyReason::LobbyNotFound));
}

TEST_F(OnlineServicesTest, SignInStateAndPlayerChanges) {
    auto& auth = *Services(guest).Authentication();
    std::vector<std::string> changes;
    // Changes are collected in order, so the test can check both how many arrive and what they
    // say.
    auth.PlayerChanged.AddListener([&](const std::string& id) { changes.push_back(id); });
    const std::string first = auth.PlayerId();
    EXPECT_FALSE(auth.AccessToken().empty());

    Run(auth.SignInAnonymouslyAsync());
    EXPECT_TRUE(changes.empty()) << "signing in again as the same player changes nothing";

    // The override does not switch the player by itself; the sign-in that follows does.
    guest.Get<EmbeddedServicesClient>().SetPlayerIdOverride("tester-2");
    Run(auth.SignInAnonymouslyAsync());
    EXPECT_EQ(auth.PlayerId(), "tester-2");
    auth.SignOut();
    EXPECT_FALSE(auth.IsSignedIn());
    EXPECT_TRUE(auth.AccessToken().empty());
    // PlayerChanged is checked after a further frame, which delivers what is still waiting. The
    // new sign-in and the sign-out make two entries.
    StepBoth(1);
    EXPECT_EQ(changes, (std::vector<std::string>{"tester-2", ""}));

    // Clearing the override brings back the id derived from the profile, the same one as at the
    // start.
    guest.Get<EmbeddedServicesClient>().SetPlayerIdOverride({});
    Run(auth.SignInAnonymouslyAsync());
    EXPECT_EQ(auth.PlayerId(), first) << "the profile's id is stable";
    EXPECT_FALSE(auth.IsLinkedToProvider());
    Run(auth.LinkWithProviderAsync());
    EXPECT_TRUE(auth.IsLinkedToProvider());
    const std::string name = Run(auth.UpdatePlayerNameAsync("Gus")).Result();
    // The name is compared with the service's answer, not with the requested text, since the
    // answer decides what the player is called.
    EXPECT_EQ(auth.PlayerName(), name);
}

TEST_F(OnlineServicesTest, ProviderSignInLinksAndAccountDeletionForgetsThePlayer) {
    auto& auth = *Services(guest).Authentication();
    auto& cloud = *Services(guest).CloudSave();
    // The id is kept from before the provider sign-in, both to show that linking preserves it and
    // to look up the account after its deletion.
    const std::string anonymous = auth.PlayerId();
    Run(auth.SignInWithProviderAsync());
    EXPECT_EQ(auth.PlayerId(), anonymous) << "the anonymous player is linked, not replaced";
    EXPECT_TRUE(auth.IsLinkedToProvider());

    // A name and a saved value are stored first, so that the deletion has something to erase in
    // both services.
    Run(auth.UpdatePlayerNameAsync("Gus"));
    Run(cloud.SaveAsync({{"progress", "{}"}}));
    ASSERT_TRUE(Run(auth.DeleteAccountAsync()).IsCompleted());
    EXPECT_FALSE(auth.IsSignedIn());
    EXPECT_TRUE(auth.PlayerName().empty());
    // The account is looked up in the backend itself, because the client's signed-out state alone
    // would not prove that the record is gone.
    EXPECT_EQ(backend.Accounts().Find(anonymous), nullptr);

    // Signing in after a deletion works and starts from an empty account; the provider link is
    // made anew.
    Run(auth.SignInWithProviderAsync());
    EXPECT_TRUE(auth.IsSignedIn());
    EXPECT_TRUE(auth.IsLinkedToProvider());
    EXPECT_TRUE(auth.PlayerName().empty()) << "a deleted account's name does not come back";
    EXPECT_TRUE(Run(cloud.LoadAsync({})).Result().empty()) << "nor its cloud data";
}

TEST_F(OnlineServicesTest, FriendsAndPresenceAcrossRuntimes) {
    auto& hostFriends = *Services(host).Friends();
    auto& guestFriends = *Services(guest).Friends();
    EXPECT_TRUE(hostFriends.Relationships().empty());
    // The friends services start empty. Both are initialised before the listeners are added, so
    // the lists below hold only what the test causes.
    Run(hostFriends.InitializeAsync());
    Run(guestFriends.InitializeAsync());
    std::vector<RelationshipType> guestAdded;
    guestFriends.RelationshipAdded.AddListener([&](const Relationship& r) { guestAdded.push_back(r.type); });
    std::vector<Availability> guestPresence;
    guestFriends.PresenceUpdated.AddListener([&](const std::string&, const Presence& p) { guestPresence.push_back(p.availability); });

    Run(hostFriends.AddFriendAsync(Id(guest)));
    // The guest answers the host's request by adding the host in turn, which turns the pending
    // request into a friendship.
    const Relationship friendship = Run(guestFriends.AddFriendAsync(Id(host))).Result();
    StepBoth(1);
    // The guest hears of the relationship twice: first as an incoming request and then, once it
    // has answered, as a friend.
    EXPECT_EQ(guestAdded, (std::vector{RelationshipType::IncomingRequest, RelationshipType::Friend}));
    ASSERT_EQ(hostFriends.Friends().size(), 1u);
    // Both sides report the same relationship id, so they see one shared record.
    EXPECT_EQ(hostFriends.Friends()[0].id, friendship.id);

    Run(hostFriends.SetPresenceAsync(Availability::Online, R"({"Lobby Id":"","Last Active":1})"));
    StepBoth(1);
    EXPECT_EQ(guestPresence, std::vector{Availability::Online});
    // The activity is passed through as text, unchanged, and the friend list holds it as well as
    // the event.
    EXPECT_EQ(guestFriends.Friends()[0].member.presence->activity, R"({"Lobby Id":"","Last Active":1})");
}

TEST_F(OnlineServicesTest, ChatMessagesReachEveryMemberAndConnectionLossIsReported) {
    auto& hostChat = *Services(host).TextChat();
    auto& guestChat = *Services(guest).TextChat();
    std::vector<std::string> received;
    for (ITextChatService* chat : {&hostChat, &guestChat}) {
        Run(chat->InitializeAsync());
        Run(chat->LoginAsync({.displayName = "name"}));
        Run(chat->JoinGroupChannelAsync("room"));
        // `chat` is captured by value because the loop variable changes with each pass; by
        // reference, both listeners would refer to a variable that is gone after the loop.
        chat->ChannelMessageReceived.AddListener([&received, chat, &hostChat](const ChatMessage& m) {
            received.push_back((chat == &hostChat ? "host:" : "guest:") + m.text + "/" + m.metadata);
        });
    }
    EXPECT_EQ(guestChat.SignedInPlayerId(), Id(guest));
    EXPECT_EQ(guestChat.ActiveChannels(), std::vector<std::string>{"room"});

    auto sent = hostChat.SendMessageAsync("room", "hi", "chat");
    // Only the host ticks, so the guest's copy of the message is still undelivered when the first
    // check runs.
    host.Tick(kFrame);
    EXPECT_EQ(received, std::vector<std::string>{"host:hi/chat"}) << "the sender hears it before the send completes";
    EXPECT_TRUE(sent.IsCompleted());
    guest.Tick(kFrame);
    EXPECT_EQ(received.back(), "guest:hi/chat");

    int lost = 0;
    guestChat.ConnectionFailedToRecover.AddListener([&] { ++lost; });
    // The loss is injected for the guest's session alone; the client then reports it, logs out and
    // drops its channels.
    backend.Chat().LoseConnection(guest.Get<EmbeddedServicesClient>().ChatSession());
    StepBoth(1);
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(guestChat.IsLoggedIn());
    EXPECT_TRUE(guestChat.ActiveChannels().empty());
}

TEST_F(OnlineServicesTest, SmallerServices) {
    auto& services = Services(guest);
    // Signing in during the setup did not initialise the services; the two are separate steps.
    EXPECT_EQ(services.State(), ServicesState::Uninitialized);
    auto init = services.InitializeAsync();
    EXPECT_EQ(services.State(), ServicesState::Initializing);
    Run(init);
    EXPECT_TRUE(services.IsInitialized());

    backend.RemoteConfig().Set("chatEnabled", true);
    // A value set on the backend reaches the client only with a fetch, so until then the caller's
    // fallback is returned.
    EXPECT_FALSE(services.RemoteConfig()->Config().GetBool("chatEnabled", false)) << "read before a fetch";
    Run(services.RemoteConfig()->FetchConfigsAsync());
    EXPECT_TRUE(services.RemoteConfig()->Config().GetBool("chatEnabled", false));

    BanListFunction bans("ids");
    bans.Ban(Id(host));
    backend.Functions().Register("ban-check", bans.Handler());
    // Arguments and answer travel as JSON text, so the test serialises the ids and parses the
    // reply.
    const std::string answer = Run(services.CloudFunctions()->CallAsync("ban-check", nlohmann::json{{"ids", {Id(host)}}}.dump())).Result();
    EXPECT_EQ(nlohmann::json::parse(answer)["banned"][0], Id(host));

    Run(services.Moderation()->ReportPlayerAsync(Id(host), "Cheating"));
    ASSERT_EQ(backend.Reports().Reports().size(), 1u);
    // The caller gives only the reported player and a reason; the reporter is the signed-in
    // player.
    EXPECT_EQ(backend.Reports().Reports()[0].reporterId, Id(guest));

    Run(services.CloudSave()->SaveAsync({{"progress", "{}"}}));
    EXPECT_EQ(Run(services.CloudSave()->LoadAsync({})).Result().at("progress"), "{}");
    Run(services.Leaderboards()->AddPlayerScoreAsync("island", 42.0));
    EXPECT_EQ(Run(services.Leaderboards()->GetScoresAsync("island", 0, 50)).Result().size(), 1u);
    // The score belongs to the guest, so the host has no entry on the same leaderboard and gets
    // the matching reason.
    const auto none = Run(Services(host).Leaderboards()->GetPlayerScoreAsync("island"));
    EXPECT_EQ(ReasonOf(none.Error()), static_cast<int>(ServiceReason::LeaderboardEntryNotFound));

    services.Analytics()->RecordEvent("levelLoaded", {{"seconds", 1.5}, {"map", std::string("Island")}});
    // No frame is stepped in between: the event is on record as soon as the call returns.
    ASSERT_EQ(backend.Analytics().Count("levelLoaded"), 1);
    EXPECT_EQ(backend.Analytics().Events()[0].playerId, Id(guest));
}

TEST_F(OnlineServicesTest, OnlyOneRuntimeDrivesTheServiceClock) {
    const double before = backend.Clock().Now();
    // 60 frames of 0.05 s add 3.0 s to the clock; the guest's 60 equal frames below must add
    // nothing.
    host.Step(60, 0.05f);
    EXPECT_NEAR(backend.Clock().Now() - before, 3.0, 1e-6) << "the host's unscaled frames move it";
    guest.Step(60, 0.05f);

    // The capture has to exist before the connection that causes the warning.
    LogCapture log;
    Runtime third{{.name = "third"}};
    backend.Connect(third, {.drivesClock = true});
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // These 10 s would show at once if the third runtime had taken over the clock; the reading
    // stays at 3.0 s.
    third.Step(10, 1.0f);
    EXPECT_NEAR(backend.Clock().Now() - before, 3.0, 1e-6);
}

TEST(OnlineServicesLifetimeTest, CallsFailDisposedOnceTheBackendIsGone) {
    Runtime runtime{{.name = "alone"}};
    auto backend = std::make_unique<EmbeddedServices>();
    backend->Connect(runtime);
    auto& services = runtime.Get<OnlineServices>();
    auto* lobby = services.Lobby();
    ASSERT_NE(lobby, nullptr);
    // This call is still in flight when the backend is destroyed, and the frames that follow let
    // the runtime deliver its failure.
    auto pending = services.Authentication()->SignInAnonymouslyAsync();
    backend.reset();
    runtime.Step(2);
    EXPECT_TRUE(IsDisposedError(pending.Error()));
    EXPECT_FALSE(runtime.Get<EmbeddedServicesClient>().IsAttached());

    // A runtime that goes away with calls in flight leaves the backend sound.
    EmbeddedServices shared;
    {
        Runtime shortLived{{.name = "short"}};
        shared.Connect(shortLived);
        // Nothing drives this backend's clock, so the 5 s never pass and the call is still open
        // when its runtime is destroyed.
        shared.Controls().SetDefaultLatency(5.0);
        auto never = shortLived.Get<OnlineServices>().Authentication()->SignInAnonymouslyAsync();
        shortLived.Step(3);
        EXPECT_TRUE(never.IsPending());
    }
    // The abandoned call falls due now, with its runtime gone; the backend must pass over it and
    // keep answering.
    shared.Clock().Advance(60.0);
    EXPECT_EQ(shared.Lobbies().LobbyCount(), 0u);
}

}  // namespace
}  // namespace engine
