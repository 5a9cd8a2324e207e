/*
 * Drives animators frame by frame through a Runtime and checks the current state, the transition
 * in progress and the end events raised. The fixture puts an animator and a recording receiver on
 * one object, and its tests share the state machine built by MakeController. Expected results
 * follow from adding up frame times against state lengths and fade durations, so changing a length
 * or a default frame time shifts them. The motion test builds its own runtime and a single-state
 * controller instead.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/runtime/runtime.h"

namespace engine {
namespace {

// Records the animation events its object receives.
class Receiver final : public Behaviour, public IAnimationEventReceiver {
public:
    // Keeps the events in order of arrival with repeats, so tests can tell one raise from several.
    void OnAnimationEvent(const std::string& name) override { events.push_back(name); }
    std::vector<std::string> events;
};

// Idle (default) -> Open when "open" (0.25 s cross-fade) -> Closed when not "open" (at once);
// Closed is 0.5 s long and raises "OnClosed" at its end. "jump" (trigger) goes from any state to
// Spin; "speed" > 2 and "mode" == 3 lead from Spin to Fast after Spin's end.
std::shared_ptr<AnimatorController> MakeController() {
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("open");
    c->AddTrigger("jump");
    c->AddFloat("speed");
    c->AddInt("mode");
    const int idle = c->AddState({.name = "Idle", .length = 1.0f});
    const int open = c->AddState({.name = "Open", .length = 0.5f, .endEvents = {"OnOpened"}});
    const int closed = c->AddState({.name = "Closed", .length = 0.5f, .endEvents = {"OnClosed"}});
    // One lap lasts 0.1 s, the default frame time of Frames(), so shorter or longer frames give
    // parts of a lap or several laps at once.
    const int spin = c->AddState({.name = "Spin", .length = 0.1f, .loop = true, .endEvents = {"Lap"}});
    const int fast = c->AddState({.name = "Fast", .length = 1.0f});
    c->AddTransition(
        idle, {.destination = open, .conditions = {{AnimatorConditionMode::If, "open"}}, .duration = 0.25f});
    c->AddTransition(closed, {.destination = open, .conditions = {{AnimatorConditionMode::If, "open"}}});
    c->AddTransition(open, {.destination = closed, .conditions = {{AnimatorConditionMode::IfNot, "open"}}});
    c->AddTransition(AnimatorController::kAnyState,
                     {.destination = spin, .conditions = {{AnimatorConditionMode::If, "jump"}}});
    // The exit time of 1 counts from entry, and a looping state's time goes on past 1, so after
    // the first lap only the two conditions hold this transition back.
    c->AddTransition(spin, {.destination = fast,
                            .conditions = {{AnimatorConditionMode::Greater, "speed", 2.0f},
                                           {AnimatorConditionMode::Equals, "mode", 3.0f}},
                            .hasExitTime = true,
                            .exitTime = 1.0f});
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    // The runtime and its scope are members, so both exist before this body creates the object.
    AnimatorTest() {
        GameObject* go = GameObject::Create("menu");
        animator = go->AddComponent<Animator>();
        animator->SetController(MakeController());
        receiver = go->AddComponent<Receiver>();
    }
    void Frames(int n, float dt = 0.1f) { runtime.Step(n, dt); }
    std::string Current() const { return animator->GetCurrentAnimatorStateInfo(0).name; }

    Runtime runtime;
    // Declared after the runtime it refers to, so it is built second and destroyed first.
    Runtime::Scope scope{runtime};
    Animator* animator = nullptr;
    Receiver* receiver = nullptr;
};

TEST_F(AnimatorTest, CrossFadesThenRaisesTheEndEventOnce) {
    Frames(3);
    EXPECT_EQ(Current(), "Idle");
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f, 1e-5f);

    animator->SetBool("open", true);
    // The fade lasts 0.25 s, so it is still running after this 0.1 s frame and is expected to be
    // over within three frames, counting this one.
    Frames(1);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_EQ(Current(), "Idle") << "the source stays current during the cross-fade";
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).name, "Open");
    Frames(2);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(Current(), "Open");
    EXPECT_TRUE(receiver->events.empty());
    // Open plays during the fade as well. It has had about 0.3 s of its 0.5 s before these frames
    // and about 0.6 s after them.
    Frames(3);  // past the end of Open
    EXPECT_EQ(receiver->events, std::vector<std::string>{"OnOpened"});
    Frames(5);
    EXPECT_EQ(receiver->events.size(), 1u) << "a state that is not looping ends once";
}

TEST_F(AnimatorTest, PlayingAtTheEndRaisesTheEndEventAtTheNextUpdate) {
    ASSERT_TRUE(animator->Play("Closed", 0, 1.0f));
    EXPECT_EQ(Current(), "Closed");
    EXPECT_TRUE(receiver->events.empty());
    // A frame of zero length is enough: Play only places the state at its end, and the next update
    // raises the event.
    Frames(1, 0.0f);
    EXPECT_EQ(receiver->events, std::vector<std::string>{"OnClosed"});
    {
        // Captures the warnings of the two refused calls: an unknown state, then a known state on
        // a layer other than 0.
        LogCapture log;
        EXPECT_FALSE(animator->Play("Nowhere"));
        EXPECT_FALSE(animator->Play("Open", 1));
        EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    }
    EXPECT_EQ(Current(), "Closed");
}

TEST_F(AnimatorTest, TriggersAreConsumedAndNumbersCompare) {
    animator->SetTrigger("jump");
    // Half a lap of Spin. The next 0.05 s completes the first lap, which gives the one "Lap"
    // expected below.
    Frames(1, 0.05f);
    EXPECT_EQ(Current(), "Spin");
    Frames(1, 0.05f);
    EXPECT_EQ(Current(), "Spin") << "the trigger was used up by the first transition";
    EXPECT_EQ(receiver->events, std::vector<std::string>{"Lap"});
    // Spin has now played 0.05 + 0.05 + 0.25 = 0.35 s, or 3.5 laps. This single frame crosses two
    // lap ends, and each has to raise its own event.
    Frames(1, 0.25f);
    EXPECT_EQ(receiver->events.size(), 3u) << "a loop raises its event at every lap";

    // Fast needs both conditions, and Spin past its exit time.
    animator->SetFloat("speed", 2.5f);
    // The speed of 2.5 passes the threshold of 2, but "mode" still has its default of 0, so Spin
    // stays.
    Frames(1);
    EXPECT_EQ(Current(), "Spin");
    animator->SetInteger("mode", 3);
    Frames(1);
    EXPECT_EQ(Current(), "Fast");
    // Taking a transition uses up triggers only; numbers keep their values.
    EXPECT_EQ(animator->GetInteger("mode"), 3);
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 2.5f);
}

TEST_F(AnimatorTest, DisablingResetsButKeepsValuesSetWhileDisabled) {
    animator->SetBool("open", true);
    // These 0.5 s cover the 0.25 s fade, so Open is the current state when the animator is
    // disabled.
    Frames(5);
    EXPECT_EQ(Current(), "Open");
    animator->SetEnabled(false);
    // No frame runs in between, so the reset has to happen in the disabling itself.
    EXPECT_EQ(Current(), "Idle");
    EXPECT_FALSE(animator->GetBool("open"));
    animator->SetBool("open", true);
    Frames(5);
    EXPECT_EQ(Current(), "Idle") << "a disabled animator does not advance";
    animator->SetEnabled(true);
    // The fade begins only if enabling kept the value set above; a second reset would leave "open"
    // false and Idle playing on.
    Frames(1);
    EXPECT_TRUE(animator->IsInTransition(0));
}

TEST_F(AnimatorTest, UnscaledAnimatorsRunWhileTheGameIsPaused) {
    runtime.GetTime().SetTimeScale(0.0f);
    // Open leads to Closed whenever "open" is false, so the bool has to be true for Open to play
    // to its end.
    animator->SetBool("open", true);
    animator->Play("Open");
    Frames(10);
    EXPECT_TRUE(receiver->events.empty());
    animator->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    // Six unscaled frames make 0.6 s, past the 0.5 s of Open, although the scaled time stands
    // still.
    Frames(6);
    EXPECT_EQ(receiver->events, std::vector<std::string>{"OnOpened"});
}

TEST(AnimatorMotionTest, MotionsPoseTheObjectByNormalisedTime) {
    Runtime runtime;
    Runtime::Scope scope(runtime);
    auto controller = std::make_shared<AnimatorController>();
    // Writes the normalised time into the scale, so the time passed to the motion can be read back
    // from the transform.
    controller->AddState({.name = "Grow", .length = 1.0f, .motion = [](GameObject& go, float t) {
                              go.GetTransform()->SetLocalScale(Vec3(t));
                          }});
    auto* animator = GameObject::Create("grower")->AddComponent<Animator>();
    animator->SetController(controller);
    // Four steps of 0.125 s make 0.5 s of a 1 s state. The step is exact in binary, so the sum
    // gathers no rounding error.
    runtime.Step(4, 0.125f);
    EXPECT_FLOAT_EQ(animator->GetTransform()->LocalScale().x, 0.5f);
    // Twelve steps in all make 1.5 s, but a state that does not loop is posed no further than 1.
    runtime.Step(8, 0.125f);
    EXPECT_FLOAT_EQ(animator->GetTransform()->LocalScale().x, 1.0f) << "clamped at the end";
}

}  // namespace
}  // namespace engine
