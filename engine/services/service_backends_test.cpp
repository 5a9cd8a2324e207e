// Errors, controls and the smaller services: cloud functions, remote configuration, cloud save,
// leaderboards, accounts and the recorders.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/services/account_store.h"
#include "engine/services/analytics_recorder.h"
#include "engine/services/cloud_functions.h"
#include "engine/services/cloud_save_store.h"
#include "engine/services/leaderboard_store.h"
#include "engine/services/moderation_recorder.h"
#include "engine/services/remote_config.h"
#include "engine/services/service_controls.h"
#include "engine/services/service_ids.h"
#include "engine/services/service_test_util.h"

namespace engine {
namespace {

using testing_util::Reason;
using testing_util::ReasonOf;

// Gives the exception fn throws as a pointer, or null when it returns normally. Tests use it for
// exceptions that only arise from a real throw, such as nested ones.
std::exception_ptr Capture(auto&& fn) {
    try {
        fn();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// A disposed error may be buried under service errors that carry an inner error or under standard
// nested exceptions, and the search has to follow both kinds of link.
TEST(ServiceErrorTest, DisposedErrorIsFoundAnywhereInTheChain) {
    const auto disposed = std::make_exception_ptr(ServiceError::Disposed(ServiceId::Lobby, "gone"));
    // Three levels: the disposed error sits inside a refusal, which sits inside an unavailable
    // error, so looking only one level down would miss it.
    const auto wrapped = std::make_exception_ptr(
        ServiceError(ServiceId::Lobby, ServiceErrorKind::Unavailable, 1, "outer", std::make_exception_ptr(
            ServiceError(ServiceId::Lobby, ServiceErrorKind::Refused, 16000, "middle", disposed))));
    const auto nested = Capture([&] {
        try {
            std::rethrow_exception(disposed);
        } catch (...) {
            // throw_with_nested stores the exception being handled at that moment, so it has to be
            // called inside the catch block for the disposed error to be attached.
            std::throw_with_nested(std::runtime_error("standard wrapper"));
        }
    });
    EXPECT_TRUE(IsDisposedError(disposed));
    EXPECT_TRUE(IsDisposedError(wrapped));
    EXPECT_TRUE(IsDisposedError(nested));
    // Another service error, a plain standard exception and a null pointer must all give false.
    EXPECT_FALSE(IsDisposedError(std::make_exception_ptr(ServiceError::Lobby(LobbyReason::LobbyNotFound, "x"))));
    EXPECT_FALSE(IsDisposedError(std::make_exception_ptr(std::runtime_error("plain"))));
    EXPECT_FALSE(IsDisposedError(nullptr));

    // The lookup gives the outermost service error, not the disposed one inside: reason 1 and the
    // text "outer" belong to the top level. The assertion stops the test before a null pointer
    // would be read.
    const ServiceError* outer = AsServiceError(wrapped);
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->Reason(), 1);
    EXPECT_EQ(ErrorMessage(wrapped), "outer");
}

// The kind is derived from the reason: a full lobby and rate limiting have kinds of their own,
// while a lobby that is not found is a plain refusal.
TEST(ServiceErrorTest, LobbyReasonsGiveTheirKinds) {
    EXPECT_EQ(ServiceError::Lobby(LobbyReason::LobbyFull, "").Kind(), ServiceErrorKind::Full);
    EXPECT_EQ(ServiceError::Lobby(LobbyReason::RateLimited, "").Kind(), ServiceErrorKind::RateLimited);
    const ServiceError notFound = ServiceError::Lobby(LobbyReason::LobbyNotFound, "");
    EXPECT_EQ(notFound.Kind(), ServiceErrorKind::Refused);
    EXPECT_EQ(notFound.Reason(), 16001);
    EXPECT_TRUE(notFound.Is(LobbyReason::LobbyNotFound));
    // The number equals LobbyNotFound's, but the error comes from the relay, so comparing numbers
    // alone would wrongly match.
    EXPECT_FALSE(ServiceError(ServiceId::Relay, 16001, "").Is(LobbyReason::LobbyNotFound)) << "only lobby errors carry lobby reasons";
}

// The call counts at the end add up each Begin above them, so adding or removing a call here
// changes the expected totals.
TEST(ServiceControlsTest, InjectedFailuresLatencyAndCounts) {
    ServiceControls controls;
    const auto failure = std::make_exception_ptr(ServiceError::Unavailable(ServiceId::Lobby, "down"));
    // Without a player id the two failures hit whoever calls next; the heartbeat failure below
    // waits for "guest".
    controls.FailNext(ServiceOperation::LobbyGet, failure, 2);
    controls.FailNext(ServiceOperation::LobbyHeartbeat, failure, 1, "guest");
    controls.SetDefaultLatency(0.25);
    controls.SetLatency(ServiceOperation::LobbyCreate, 2.0);

    // Players a and b use up one failure each from the same pair, so the third call goes through.
    EXPECT_TRUE(controls.Begin(ServiceOperation::LobbyGet, "a").failure);
    EXPECT_TRUE(controls.Begin(ServiceOperation::LobbyGet, "b").failure);
    EXPECT_FALSE(controls.Begin(ServiceOperation::LobbyGet, "a").failure);
    // The host's call must not consume the failure meant for the guest, which the next line still
    // receives.
    EXPECT_FALSE(controls.Begin(ServiceOperation::LobbyHeartbeat, "host").failure) << "aimed at another player";
    EXPECT_TRUE(controls.Begin(ServiceOperation::LobbyHeartbeat, "guest").failure);
    EXPECT_FALSE(controls.Begin(ServiceOperation::LobbyHeartbeat, "guest").failure);
    // An operation's own latency wins over the default, which applies to those without one.
    EXPECT_EQ(controls.Begin(ServiceOperation::LobbyCreate, "a").latency, 2.0);
    EXPECT_EQ(controls.Begin(ServiceOperation::LobbyQuery, "a").latency, 0.25);

    // Unlike a counted failure, this one survives repeated calls until it is cleared.
    controls.FailAlways(ServiceOperation::LobbyQuery, failure);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(controls.Begin(ServiceOperation::LobbyQuery, "a").failure);
    controls.ClearFailures(ServiceOperation::LobbyQuery);
    EXPECT_FALSE(controls.Begin(ServiceOperation::LobbyQuery, "a").failure);

    // Failed calls count as well. LobbyQuery has five: one for latency, three failing and one
    // after clearing. With three gets, three heartbeats and one create the total is 12.
    EXPECT_EQ(controls.CallCount(ServiceOperation::LobbyGet), 3);
    EXPECT_EQ(controls.CallCount(ServiceOperation::LobbyQuery), 5);
    EXPECT_EQ(controls.TotalCallCount(), 12);
    controls.ResetCallCounts();
    EXPECT_EQ(controls.TotalCallCount(), 0);
}

// The player id depends on the profile, so signing in again gives the same player, but each
// sign-in gets a token of its own.
TEST(AccountStoreTest, StablePlayerIdPerProfileAndNumberedNames) {
    AccountStore accounts;
    const SignInResult first = accounts.SignIn("alice");
    const SignInResult again = accounts.SignIn("alice");
    EXPECT_EQ(first.playerId, again.playerId);
    EXPECT_EQ(first.playerId, StablePlayerId("alice"));
    EXPECT_NE(first.playerId, accounts.SignIn("bob").playerId);
    EXPECT_NE(first.accessToken, again.accessToken);
    // An id passed by the caller takes precedence over the one derived from the profile.
    EXPECT_EQ(accounts.SignIn("alice", "fixed-id").playerId, "fixed-id");

    // Signing out ends one token only; the second sign-in of the same player stays valid.
    accounts.SignOut(first.accessToken);
    EXPECT_FALSE(accounts.IsTokenValid(first.accessToken));
    EXPECT_TRUE(accounts.IsTokenValid(again.accessToken));

    const std::string name = accounts.SetPlayerName(first.playerId, "Ally");
    EXPECT_EQ(name.substr(0, 5), "Ally#");
    // Nine characters are the five of "Ally#" and four more after the mark.
    EXPECT_EQ(name.size(), 9u);
    EXPECT_EQ(accounts.SetPlayerName(first.playerId, "Ally"), name) << "the same name keeps its number";
    EXPECT_EQ(accounts.FindByName(name)->playerId, first.playerId);
    // Refused are an empty name, one containing the separator #, one of 51 characters and one with
    // a control character.
    for (const std::string& bad : std::vector<std::string>{"", "a#b", std::string(51, 'n'), "tab\t"}) {
        EXPECT_EQ(ReasonOf([&] { accounts.SetPlayerName(first.playerId, bad); }), Reason(ServiceReason::InvalidArgument)) << bad;
    }
}

// Covers the ban list's answers first, then how the registry tells a bad call from a failing
// handler.
TEST(CloudFunctionsTest, BanListFunctionAnswersFromItsList) {
    CloudFunctionRegistry functions;
    BanListFunction bans("playerIds");
    bans.SetBanned({"bad1", "bad2"});
    functions.Register("ban-check", bans.Handler());

    // The answer follows the order of the request and names each banned player once: ok is
    // dropped, the second bad2 is skipped and bad1 comes last.
    const auto answer = nlohmann::json::parse(functions.Call("me", "ban-check", R"({"playerIds":["ok","bad2","bad2","bad1"]})"));
    EXPECT_EQ(answer, nlohmann::json::parse(R"({"banned":["bad2","bad1"]})"));
    // The handler was registered before this change and still sees it, so it consults the live
    // list rather than a copy taken at registration.
    bans.Unban("bad2");
    EXPECT_EQ(nlohmann::json::parse(functions.Call("me", "ban-check", R"({"playerIds":["bad2"]})"))["banned"].size(), 0u);

    EXPECT_EQ(ReasonOf([&] { functions.Call("me", "missing", "{}"); }), Reason(ServiceReason::FunctionNotFound));
    // A body that is valid JSON but not an object is the caller's mistake and is reported
    // differently from a failure within the handler.
    EXPECT_EQ(ReasonOf([&] { functions.Call("me", "ban-check", "[1]"); }), Reason(ServiceReason::InvalidArgument));
    // These bodies are objects, so they reach the handler, which rejects a missing list, a
    // non-list and a non-string id. The error is caught by hand because its inner error is
    // examined too.
    for (const char* bad : {R"({})", R"({"playerIds":"x"})", R"({"playerIds":[1]})"}) {
        try {
            functions.Call("me", "ban-check", bad);
            // Reached only when the call did not throw; it records the failure and lets the
            // remaining bodies run.
            ADD_FAILURE() << bad;
        } catch (const ServiceError& error) {
            EXPECT_EQ(error.Reason(), Reason(ServiceReason::FunctionFailed)) << bad;
            EXPECT_TRUE(error.Inner()) << "the handler's error is kept";
        }
    }
    functions.Register("context", [](const CloudFunctionContext& context, const std::string&) {
        return nlohmann::json{{"caller", context.playerId}}.dump();
    });
    // An empty body is accepted, and the caller's id reaches the handler through the context.
    EXPECT_EQ(nlohmann::json::parse(functions.Call("me", "context", ""))["caller"], "me");
    // A handler that returns text which is not JSON counts as failed, even though it threw
    // nothing.
    functions.Register("broken", [](const CloudFunctionContext&, const std::string&) { return std::string("{oops"); });
    EXPECT_EQ(ReasonOf([&] { functions.Call("me", "broken", "{}"); }), Reason(ServiceReason::FunctionFailed));
}

// Each fallback differs from what a wrong conversion would give, so a check cannot pass by
// accident.
TEST(RemoteConfigTest, TypedReadsFallBackOnAbsentOrMistypedValues) {
    RemoteConfigStore store;
    store.Set("text", "hello");
    store.Set("flag", true);
    store.Set("small", 42);
    // Larger than the 32-bit maximum of 2147483647 but well within 64 bits, so GetInt must fall
    // back where GetLong succeeds.
    store.Set("big", 5000000000LL);
    store.Set("ratio", 0.5);
    store.Set("object", nlohmann::json{{"a", 1}});
    const RemoteConfigValues values = store.Snapshot();
    store.Set("text", "changed");  // a snapshot does not follow later changes

    EXPECT_EQ(values.GetString("text", "d"), "hello");
    EXPECT_EQ(values.GetString("missing", "d"), "d");
    EXPECT_EQ(values.GetString("small", "d"), "d");
    EXPECT_TRUE(values.GetBool("flag", false));
    // The text value is not a boolean, so the true seen here is the fallback.
    EXPECT_TRUE(values.GetBool("text", true));
    EXPECT_EQ(values.GetInt("small", -1), 42);
    EXPECT_EQ(values.GetInt("big", -1), -1) << "out of 32-bit range";
    // A fraction is not rounded or cut to an integer; the fallback is returned.
    EXPECT_EQ(values.GetInt("ratio", -1), -1);
    EXPECT_EQ(values.GetLong("big", -1), 5000000000LL);
    EXPECT_FLOAT_EQ(values.GetFloat("ratio", 0.0f), 0.5f);
    EXPECT_FLOAT_EQ(values.GetFloat("small", 0.0f), 42.0f);
    // Parsed values are compared so that the test does not depend on spacing in the dumped text.
    EXPECT_EQ(nlohmann::json::parse(values.GetJson("object")), nlohmann::json({{"a", 1}}));
    EXPECT_EQ(values.GetJson("text", "{}"), "{}");
    EXPECT_TRUE(values.HasKey("flag"));
    EXPECT_FALSE(RemoteConfigValues().HasKey("flag"));
}

TEST(CloudSaveTest, SavesAreWholeAndPerPlayer) {
    CloudSaveStore save;
    save.Save("ann", {{"progress", "{\"level\":3}"}, {"favourites", "[]"}});
    // A key that was never saved is left out of the result instead of failing the load.
    EXPECT_EQ(save.Load("ann", {"progress", "missing"}), (std::map<std::string, std::string>{{"progress", "{\"level\":3}"}}));
    EXPECT_TRUE(save.Load("bob", {}).empty());
    // The first key is valid and the second contains a space. The whole save must be refused,
    // which the next check proves by reading the old progress.
    EXPECT_EQ(ReasonOf([&] { save.Save("ann", {{"progress", "new"}, {"bad key", "x"}}); }), Reason(ServiceReason::InvalidArgument));
    EXPECT_EQ(save.Load("ann", {"progress"}).at("progress"), "{\"level\":3}") << "a refused save writes nothing";
    // One character beyond the limit is enough for a refusal.
    EXPECT_EQ(ReasonOf([&] { save.Save("ann", {{"big", std::string(CloudSaveStore::kMaxValueLength + 1, 'x')}}); }),
              Reason(ServiceReason::InvalidArgument));
    save.Delete("ann", "favourites");
    // Deleting the same key twice fails the second time, as the key is already gone.
    EXPECT_EQ(ReasonOf([&] { save.Delete("ann", "favourites"); }), Reason(ServiceReason::CloudSaveKeyNotFound));
}

// The board "times" is not configured, so it shows the default order, in which lower scores rank
// first.
TEST(LeaderboardTest, BestScoresRankedWithOwnEntry) {
    ServiceClock clock;
    AccountStore accounts;
    LeaderboardStore boards(clock, accounts);
    accounts.SetPlayerName("ann", "Ann");
    // Asking for one player's missing entry is an error, while listing a board without scores
    // gives an empty result.
    EXPECT_EQ(ReasonOf([&] { boards.GetPlayerScore("ann", "times"); }), Reason(ServiceReason::LeaderboardEntryNotFound));
    EXPECT_TRUE(boards.GetScores("times", 0, 50).empty());

    boards.AddScore("ann", "times", 30.0);
    boards.AddScore("bob", "times", 20.0);
    boards.AddScore("cat", "times", 20.0);  // equal scores: the earlier one ranks first
    boards.AddScore("ann", "times", 40.0);  // worse, not kept
    EXPECT_EQ(boards.GetPlayerScore("ann", "times").score, 30.0);
    // Ranks start at 0. The new 10 beats ann's 30 and both scores of 20.
    EXPECT_EQ(boards.AddScore("ann", "times", 10.0).rank, 0);

    // The order is now ann 10, bob 20, cat 20. The first two fill this page, and offset 2 below
    // starts at cat.
    const auto top = boards.GetScores("times", 0, 2);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].playerId, "ann");
    EXPECT_EQ(top[0].playerName, accounts.Find("ann")->playerName);
    EXPECT_EQ(top[1].playerId, "bob");
    EXPECT_EQ(boards.GetScores("times", 2, 50).at(0).playerId, "cat");

    // In descending order the higher score leads, so bob's 9 comes before ann's 5.
    boards.Configure("points", LeaderboardOrder::Descending);
    boards.AddScore("ann", "points", 5.0);
    boards.AddScore("bob", "points", 9.0);
    EXPECT_EQ(boards.GetScores("points", 0, 10)[0].playerId, "bob");
    // The limits just outside both ends of the allowed range are refused.
    for (int limit : {0, LeaderboardStore::kMaxLimit + 1}) {
        EXPECT_EQ(ReasonOf([&] { boards.GetScores("times", 0, limit); }), Reason(ServiceReason::InvalidArgument));
    }
    // NaN compares false with every number, so it could not be given a place in a ranking.
    EXPECT_EQ(ReasonOf([&] { boards.AddScore("ann", "times", std::nan("")); }), Reason(ServiceReason::InvalidArgument));
}

TEST(RecordersTest, ReportsAreCheckedAndEventsBounded) {
    ModerationRecorder reports;
    reports.Record({"me", "them", "Cheating", "", 0.0});
    EXPECT_EQ(reports.Reports().size(), 1u);
    // A report needs a reported player and a category, and players cannot report themselves.
    for (const ModerationReport& bad : {ModerationReport{"me", "", "Cheating"}, ModerationReport{"me", "them", ""},
                                        ModerationReport{"me", "me", "Cheating"}}) {
        EXPECT_EQ(ReasonOf([&] { reports.Record(bad); }), Reason(ServiceReason::InvalidArgument));
    }
    AnalyticsRecorder analytics;
    // Five events more than fit are recorded, and only the very first is named "first", so its
    // count shows which end was dropped.
    for (std::size_t i = 0; i < AnalyticsRecorder::kMaxEvents + 5; ++i) {
        analytics.Record({"me", i == 0 ? "first" : "next", {{"i", static_cast<std::int64_t>(i)}}, 0.0});
    }
    EXPECT_EQ(analytics.Events().size(), AnalyticsRecorder::kMaxEvents);
    EXPECT_EQ(analytics.Count("first"), 0) << "the oldest went first";
}

}  // namespace
}  // namespace engine
