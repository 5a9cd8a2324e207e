#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "engine/input/input_event_queue.h"

namespace engine {
namespace {

class InputTest : public ::testing::Test {
protected:
    void Frame() { runtime.Tick(1.0f / 60.0f); }

    Runtime runtime;
    Runtime::Scope scope{runtime};
    std::shared_ptr<InputEventQueue> script = InputEventQueue::Install(runtime);
    Input& input = Input::Of(runtime);
};

TEST_F(InputTest, KeyEdgesLastOneFrame) {
    struct Step {
        const char* what;
        void (*act)(InputEventQueue&);
        bool held, pressed, released;
    };
    const Step steps[] = {
        {"down", [](InputEventQueue& s) { s.KeyDown(KeyCode::Z); }, true, true, false},
        {"still held", [](InputEventQueue&) {}, true, false, false},
        {"repeat down is no new press", [](InputEventQueue& s) { s.KeyDown(KeyCode::Z); }, true, false, false},
        {"up", [](InputEventQueue& s) { s.KeyUp(KeyCode::Z); }, false, false, true},
        {"idle", [](InputEventQueue&) {}, false, false, false},
        {"tap within a frame", [](InputEventQueue& s) { s.TapKey(KeyCode::Z); }, false, true, true},
        {"up of a key not held", [](InputEventQueue& s) { s.KeyUp(KeyCode::Z); }, false, false, false},
    };
    for (const Step& step : steps) {
        step.act(*script);
        Frame();
        EXPECT_EQ(input.GetKey(KeyCode::Z), step.held) << step.what;
        EXPECT_EQ(input.GetKeyDown(KeyCode::Z), step.pressed) << step.what;
        EXPECT_EQ(input.GetKeyUp(KeyCode::Z), step.released) << step.what;
    }
}

TEST_F(InputTest, PointerWheelAndTextBelongToTheirFrame) {
    script->MoveTo({10, 20});
    Frame();
    script->MoveTo({15, 18});
    script->Press(PointerButton::Right);
    script->Scroll({0, 1});
    script->Scroll({0, 2});
    script->Type("ab");
    script->Type("c");
    Frame();
    EXPECT_EQ(input.MousePosition(), Vec2(15, 18));
    EXPECT_EQ(input.MouseDelta(), Vec2(5, -2));
    EXPECT_EQ(input.LookAxes(), Vec2(5, -2) * Input::kLookSensitivity);
    EXPECT_TRUE(input.GetMouseButtonDown(1));
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_EQ(input.MouseScrollDelta(), Vec2(0, 3));
    EXPECT_EQ(input.InputString(), "abc");
    Frame();
    EXPECT_TRUE(input.GetMouseButton(1));
    EXPECT_FALSE(input.GetMouseButtonDown(1));
    EXPECT_EQ(input.MouseDelta(), Vec2(0));
    EXPECT_EQ(input.MouseScrollDelta(), Vec2(0));
    EXPECT_EQ(input.InputString(), "");
    EXPECT_FALSE(input.GetMouseButton(7)) << "buttons out of range read as up";
}

TEST_F(InputTest, TouchesHavePhasesAndTheFirstOneDrivesThePointer) {
    script->TouchBegin(3, {100, 100});
    Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 3);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_FALSE(input.MousePresent()) << "a touch is no mouse";

    script->TouchBegin(3, {0, 0});  // the same finger cannot go down twice
    script->TouchBegin(7, {300, 300});
    script->TouchMove(3, {110, 95});
    Frame();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(10, -5));
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(input.MousePosition(), Vec2(110, 95)) << "the second finger does not move the pointer";

    script->TouchMove(7, {310, 300});
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.MousePosition(), Vec2(110, 95));

    script->TouchEnd(3);
    script->TouchCancel(7);
    Frame();
    ASSERT_EQ(input.TouchCount(), 2) << "ended touches are seen for their frame";
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Canceled);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    Frame();
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_FALSE(input.GetMouseButton(0));
}

TEST_F(InputTest, WithoutSimulationTouchesLeaveThePointerAlone) {
    input.SetSimulateMouseWithTouches(false);
    script->TouchBegin(0, {50, 50});
    Frame();
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_EQ(input.MousePosition(), Vec2(0));
}

}  // namespace
}  // namespace engine
