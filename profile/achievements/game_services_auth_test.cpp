/*
 * Drives GameServicesAuth inside its own runtime, with a client whose answer the test decides. The
 * fixture installs the client, creates the component and ticks once, which makes the component
 * begin its sign-in. Tests then move time on with Wait, settle or replace the pending source, and
 * read the status.
 */
#include "profile/achievements/game_services_auth.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/services/game_services.h"
#include "engine/services/offline_game_services.h"

namespace vexmold {
namespace {

// A platform that answers sign-in when the test says, or never.
class ScriptedGameServices final : public engine::IGameServicesClient {
public:
    // Gives the task of whichever source is in pending at the time of the call, so replacing
    // pending gives the next sign-in a task of its own.
    engine::Task<void> SignInAsync() override { return pending.GetTask(); }
    bool IsSignedIn() const override { return false; }
    engine::Task<void> ReportAchievementAsync(const std::string&) override {
        return engine::Task<void>::Completed();
    }
    engine::Task<void> SubmitScoreAsync(const std::string&, std::int64_t) override {
        return engine::Task<void>::Completed();
    }

    engine::TaskSource<void> pending;
};

class GameServicesAuthTest : public ::testing::Test {
protected:
    // The client has to be installed before the tick, because the component asks for it when its
    // Start runs. The Busy check before the tick sees the initial value, not a sign-in under way.
    GameServicesAuth* Start(std::shared_ptr<engine::IGameServicesClient> client) {
        runtime.Get<engine::GameServices>().Install(std::move(client));
        auto* auth = engine::GameObject::Create("Auth")->AddComponent<GameServicesAuth>();
        EXPECT_EQ(auth->Status(), AuthStatus::Busy);
        runtime.Tick(0.0f);
        return auth;
    }
    // Ten steps of 0.1 s make a second, so 29 seconds are 290 steps.
    void Wait(float seconds) { runtime.Step(static_cast<int>(seconds * 10.0f), 0.1f); }

    engine::Runtime runtime;
    // Declared after the runtime, so it is destroyed before it.
    engine::Runtime::Scope scope{runtime};
};

TEST_F(GameServicesAuthTest, TheOfflineStandInSignsInAtOnce) {
    auto offline = std::make_shared<engine::OfflineGameServices>();
    EXPECT_EQ(Start(offline)->Status(), AuthStatus::Success);
    EXPECT_TRUE(offline->IsSignedIn());
}

TEST_F(GameServicesAuthTest, AnAnswerWithinTheTimeOutSucceedsARefusalOrSilenceFails) {
    enum class Answer { Accept, Refuse, Never };
    struct Case {
        Answer answer;
        float after;  // seconds
        AuthStatus status;
    };
    // With a limit of 30 the cases wait 29 or 31 seconds; the second to spare keeps rounding in
    // the summed steps from deciding the result.
    const float limit = GameServicesAuth::kSignInTimeout;
    for (const Case& c :
         {Case{Answer::Accept, limit - 1.0f, AuthStatus::Success},
          Case{Answer::Refuse, 1.0f, AuthStatus::Fail}, Case{Answer::Never, limit - 1.0f, AuthStatus::Busy},
          Case{Answer::Never, limit + 1.0f, AuthStatus::Fail}}) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        auto platform = std::make_shared<ScriptedGameServices>();
        GameServicesAuth* auth = Start(platform);
        Wait(c.after);
        if (c.answer == Answer::Accept) platform->pending.SetResult();
        if (c.answer == Answer::Refuse)
            platform->pending.SetError(std::make_exception_ptr(std::runtime_error("no")));
        runtime.Tick(0.0f);
        EXPECT_EQ(auth->Status(), c.status);
        // Removes this case's singleton at once, before the next round creates another.
        engine::DestroyImmediate(auth->GetGameObject());
    }
}

TEST_F(GameServicesAuthTest, AnAnswerToAnOlderSignInIsIgnored) {
    auto platform = std::make_shared<ScriptedGameServices>();
    GameServicesAuth* auth = Start(platform);
    // Keeps the first attempt's source at hand once pending is replaced.
    const engine::TaskSource<void> first = platform->pending;
    platform->pending = engine::TaskSource<void>();
    auth->SignIn();
    // This failure belongs to attempt 1 while attempt_ is already 2; without the number check the
    // status would turn to Fail here.
    first.SetError(std::make_exception_ptr(std::runtime_error("stale")));
    EXPECT_EQ(auth->Status(), AuthStatus::Busy);
    platform->pending.SetResult();
    EXPECT_EQ(auth->Status(), AuthStatus::Success);
}

}  // namespace
}  // namespace vexmold
