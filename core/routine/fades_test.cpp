/*
 * Steps a runtime by hand and checks how fades move, report and end. The fixture supplies a host
 * to run the routines on and a canvas group to fade. Frames last 0.25 seconds, which floats hold
 * exactly, so whole lists of progress values can be compared for equality.
 */
#include "core/routine/fades.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/routine/routine_scheduler.h"
#include "engine/runtime/runtime.h"

namespace vexmold {
namespace {

using engine::CanvasGroup;
using engine::Runtime;

// Adds nothing to Behaviour; the tests only need a component to start routines on.
class Host : public engine::Behaviour {};

class FadesTest : public ::testing::Test {
protected:
    // The runtime and its scope must come first: the initialisers of `host` and `group` create
    // objects, and members are initialised in the order of declaration.
    Runtime runtime;
    Runtime::Scope scope{runtime};
    Host* host = engine::GameObject::Create("host")->AddComponent<Host>();
    CanvasGroup* group = engine::GameObject::Create("panel")->AddComponent<CanvasGroup>();
};

TEST_F(FadesTest, FadeStartsFromTheCurrentAlphaOnUnscaledTime) {
    // With scaled time stopped, the fade can advance on unscaled time only.
    runtime.GetTime().SetTimeScale(0.0f);
    group->SetAlpha(0.5f);
    std::vector<float> progress;
    int completions = 0;
    const auto complete = [&] { ++completions; };
    const auto record = [&](float p) { progress.push_back(p); };
    engine::StartRoutine(host, Fade(group, true, 1.0f, true, complete, record));
    // Starting the routine has already run it to its first wait and recorded 0.5; this frame adds
    // 0.25 / 1.
    runtime.Step(1, 0.25f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.75f);
    // One frame would finish the fade. The others show that neither callback runs again
    // afterwards.
    runtime.Step(5, 0.25f);
    EXPECT_EQ(progress, (std::vector<float>{0.5f, 0.75f, 1.0f})) << "from 0.5 it takes half the duration";
    EXPECT_EQ(group->Alpha(), 1.0f);
    EXPECT_EQ(completions, 1);

    progress.clear();
    engine::StartRoutine(host, Fade(group, false, 0.5f, true, complete, record));
    // Checked before the next frame, since the flags change when the fade starts and not when it
    // ends.
    EXPECT_FALSE(group->Interactable());
    EXPECT_FALSE(group->BlocksRaycasts());
    runtime.Step(5, 0.25f);
    // Half the duration passes per frame, so alpha goes 1, 0.5, 0 and the reported fraction is 1
    // minus that.
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(group->Alpha(), 0.0f);
    EXPECT_EQ(completions, 2);
}

TEST_F(FadesTest, FadeFlagsAndInstantFades) {
    group->SetAlpha(0.0f);
    // Both flags start as the opposite of what the fade in would set, so a change to them would
    // show.
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
    std::vector<float> progress;
    int completions = 0;
    const auto complete = [&] { ++completions; };
    const auto record = [&](float p) { progress.push_back(p); };
    engine::StartRoutine(host, Fade(group, true, 0.0f, false, complete, record));
    EXPECT_EQ(group->Alpha(), 1.0f) << "no duration: at once";
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(progress.empty());
    EXPECT_FALSE(group->Interactable()) << "flags are left alone without setInteractable";
    EXPECT_FALSE(group->BlocksRaycasts());

    engine::StartRoutine(host, Fade(group, false, 1.0f, false, complete));
    // The routine is waiting at this point and finds its reference empty when it resumes. The
    // count stays at the 1 left by the instant fade.
    engine::DestroyImmediate(group->GetGameObject());
    runtime.Step(10, 0.25f);
    EXPECT_EQ(completions, 1) << "a fade of a destroyed group ends without completing";
}

TEST_F(FadesTest, SetVisibleLeavesRaycastBlockingAlone) {
    // Blocking is off at the start, so the check after the group is shown again would catch
    // SetVisible turning it on.
    group->SetBlocksRaycasts(false);
    SetVisible(*group, false, 0.2f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.2f);
    EXPECT_FALSE(group->Interactable());
    SetVisible(*group, true);
    EXPECT_EQ(group->Alpha(), 1.0f);
    EXPECT_TRUE(group->Interactable());
    EXPECT_FALSE(group->BlocksRaycasts());
}

TEST_F(FadesTest, VolumeAndIntensityFadeInScaledTime) {
    auto* source = engine::GameObject::Create("speaker")->AddComponent<engine::AudioSource>();
    auto* light = engine::GameObject::Create("lamp")->AddComponent<engine::Light>();
    // Wraps starting a fade and reading its value, so that one body of checks covers both sound
    // and light.
    struct Case {
        const char* name;
        std::function<engine::Routine(float duration, float target)> fade;
        std::function<float()> value;
    };
    const Case cases[] = {
        {"volume", [&](float d, float t) { return FadeVolume(source, d, t); },
         [&] { return source->Volume(); }},
        {"intensity", [&](float d, float t) { return FadeIntensity(light, d, t); },
         [&] { return light->Intensity(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime.GetTime().SetTimeScale(0.5f);
        // This gives the current frame a scaled time of 0.25 * 0.5 = 0.125, which the fade uses as
        // soon as it starts.
        runtime.Step(1, 0.25f);  // the first step uses this frame's time
        engine::StartRoutine(host, c.fade(1.0f, 0.0f));
        // One step of 0.125 down from 1, before another frame has run.
        EXPECT_FLOAT_EQ(c.value(), 0.875f);
        runtime.Step(3, 0.25f);
        // Four steps in all: 1 - 4 * 0.125 = 0.5.
        EXPECT_FLOAT_EQ(c.value(), 0.5f);
        runtime.GetTime().SetTimeScale(0.0f);
        runtime.Step(3, 0.25f);
        EXPECT_FLOAT_EQ(c.value(), 0.5f) << "scaled time stands still";
        runtime.GetTime().SetTimeScale(0.5f);
        // Four of these frames finish the fade. The end compares exactly because the routine
        // closes by setting the target value itself.
        runtime.Step(10, 0.25f);
        EXPECT_EQ(c.value(), 0.0f);
        engine::StartRoutine(host, c.fade(0.0f, 1.0f));
        EXPECT_EQ(c.value(), 1.0f) << "no duration: at once";
    }
}

}  // namespace
}  // namespace vexmold
