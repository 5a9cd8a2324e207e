/*
 * Tests one-shot playback and the copying of source settings against a real engine runtime. The
 * playback tests step time by hand and watch whether the temporary object is still alive, or count
 * objects to show that none was made. The copy test gives one source a full set of values, copies
 * them onto a source with default settings and compares them one by one.
 */
#include "core/utility/audio_source_utility.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace vexmold {
namespace {

using engine::AudioSource;

// The scope is declared after the runtime, so it is destroyed first and never refers to a runtime
// that is gone. Objects created without naming a runtime rely on this scope. The clip is 2 s long,
// and the frame counts below depend on that.
class AudioSourceUtilityTest : public ::testing::Test {
protected:
    engine::Runtime runtime;
    engine::Runtime::Scope scope{runtime};
    engine::AudioClipPtr clip = std::make_shared<engine::AudioClip>("roar", 2.0f);
};

// The time scale changes the delay in game time but not the real time the object lives, so the
// same frame count is expected at normal, half and double speed.
TEST_F(AudioSourceUtilityTest, PlayClipAtDestroysItsObjectAfterTheClipScaledByTheTimeScale) {
    struct Case {
        float timeScale;
        int aliveFrames;  // frames of 0.1 s real time the object survives
    };
    // At half speed the clip's 2 s are 1 s of game time: the clip's full length in real time.
    const Case cases[] = {{1.0f, 20}, {0.5f, 20}, {2.0f, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        // Each case has its own runtime, so its time scale and its objects do not reach the next
        // case.
        engine::Runtime local;
        engine::Runtime::Scope localScope(local);
        local.GetTime().SetTimeScale(c.timeScale);
        AudioSource* source =
            AudioSourceUtility::PlayClipAt(local, clip, engine::Vec3(1.0f, 2.0f, 3.0f), 0.4f);
        ASSERT_NE(source, nullptr);
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_FLOAT_EQ(source->Volume(), 0.4f);
        EXPECT_FLOAT_EQ(source->SpatialBlend(), 1.0f);
        EXPECT_EQ(source->GetTransform()->Position(), engine::Vec3(1.0f, 2.0f, 3.0f));
        // The raw pointer dangles once the object is destroyed; the reference can still be tested
        // then and turns false.
        engine::Ref<AudioSource> ref(source);
        // 19 frames of 0.1 s make 1.9 s of real time, just short of the clip's 2 s. At double
        // speed that is 3.8 s of the 4 s delay.
        local.Step(c.aliveFrames - 1, 0.1f);
        EXPECT_TRUE(ref) << "still playing";
        // Two more frames reach 2.1 s. Stopping one frame past the end keeps the result
        // independent of rounding in the summed 0.1 s steps.
        local.Step(2, 0.1f);
        EXPECT_FALSE(ref);
    }
}

TEST_F(AudioSourceUtilityTest, PlayClipAtWithoutPositionIsFlatAndWithoutClipDoesNothing) {
    auto group = std::make_shared<engine::AudioMixerGroup>("Effects");
    AudioSource* flat = AudioSourceUtility::PlayClipAt(runtime, clip, std::nullopt, 1.0f, group);
    ASSERT_NE(flat, nullptr);
    // With no position the sound is flat and its object stays at the origin.
    EXPECT_FLOAT_EQ(flat->SpatialBlend(), 0.0f);
    EXPECT_EQ(flat->GetTransform()->Position(), engine::Vec3(0.0f));
    EXPECT_EQ(flat->OutputAudioMixerGroup(), group);
    // A source made with its clip, as from a prefab, plays when created; an added one waits.
    engine::Prefab speaker{
        "speaker", [this](engine::GameObject& root) { root.AddComponent<AudioSource>()->SetClip(clip); }};
    EXPECT_TRUE(engine::Instantiate(speaker)->GetComponent<AudioSource>()->IsPlaying());
    // Counted after the prefab has been instantiated, so only the call without a clip lies between
    // the two counts.
    const std::size_t objects = runtime.ObjectCount();
    EXPECT_EQ(AudioSourceUtility::PlayClipAt(runtime, nullptr), nullptr);
    EXPECT_EQ(runtime.ObjectCount(), objects);
}

// The target's source keeps its defaults until the copy, so a setter left out of CopyAudioSource
// shows up wherever the value set here differs from the default.
TEST_F(AudioSourceUtilityTest, CopyAudioSourceCarriesEverySetting) {
    auto* source = engine::GameObject::Create("from")->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->SetOutputAudioMixerGroup(std::make_shared<engine::AudioMixerGroup>("Voices"));
    source->SetMute(true);
    source->SetBypassEffects(true);
    source->SetBypassListenerEffects(true);
    source->SetBypassReverbZones(true);
    source->SetPlayOnAwake(false);
    source->SetLoop(true);
    source->SetPriority(7);
    source->SetVolume(0.3f);
    source->SetPitch(1.5f);
    source->SetPanStereo(-0.5f);
    source->SetSpatialBlend(0.75f);
    source->SetReverbZoneMix(0.2f);
    source->SetDopplerLevel(2.0f);
    source->SetSpread(90.0f);
    source->SetRolloffMode(engine::AudioRolloffMode::Custom);
    source->SetMinDistance(2.0f);
    source->SetMaxDistance(40.0f);
    source->SetVelocityUpdateMode(engine::AudioVelocityUpdateMode::Fixed);
    source->SetIgnoreListenerVolume(true);
    source->SetIgnoreListenerPause(true);
    // Only the spread curve is set. The custom rolloff curve stays empty, so the test can also
    // check that an empty curve arrives empty.
    const engine::AudioCurve curve{{0.0f, 1.0f}, {1.0f, 0.0f}};
    source->SetCustomCurve(engine::AudioSourceCurveType::Spread, curve);

    engine::GameObject* target = engine::GameObject::Create("to");
    // Added before the copy to show that CopyAudioSource fills this component and does not add a
    // second one.
    AudioSource* existing = target->AddComponent<AudioSource>();
    AudioSource* copy = AudioSourceUtility::CopyAudioSource(source, target);
    EXPECT_EQ(copy, existing) << "an existing source is reused";
    // Clip and mixer group are shared pointers, so equality here means the very same object and
    // not an equal one.
    EXPECT_EQ(copy->Clip(), clip);
    EXPECT_EQ(copy->OutputAudioMixerGroup(), source->OutputAudioMixerGroup());
    EXPECT_TRUE(copy->Mute() && copy->BypassEffects() && copy->BypassListenerEffects() &&
                copy->BypassReverbZones());
    // The one flag set to false, so a copy that turned every flag on would fail here.
    EXPECT_FALSE(copy->PlayOnAwake());
    EXPECT_TRUE(copy->Loop());
    EXPECT_EQ(copy->Priority(), 7);
    EXPECT_FLOAT_EQ(copy->Volume(), 0.3f);
    EXPECT_FLOAT_EQ(copy->Pitch(), 1.5f);
    EXPECT_FLOAT_EQ(copy->PanStereo(), -0.5f);
    EXPECT_FLOAT_EQ(copy->SpatialBlend(), 0.75f);
    EXPECT_FLOAT_EQ(copy->ReverbZoneMix(), 0.2f);
    EXPECT_FLOAT_EQ(copy->DopplerLevel(), 2.0f);
    EXPECT_FLOAT_EQ(copy->Spread(), 90.0f);
    EXPECT_EQ(copy->RolloffMode(), engine::AudioRolloffMode::Custom);
    EXPECT_FLOAT_EQ(copy->MinDistance(), 2.0f);
    EXPECT_FLOAT_EQ(copy->MaxDistance(), 40.0f);
    EXPECT_EQ(copy->VelocityUpdateMode(), engine::AudioVelocityUpdateMode::Fixed);
    EXPECT_TRUE(copy->IgnoreListenerVolume() && copy->IgnoreListenerPause());
    EXPECT_EQ(copy->GetCustomCurve(engine::AudioSourceCurveType::Spread), curve);
    EXPECT_TRUE(copy->GetCustomCurve(engine::AudioSourceCurveType::CustomRolloff).empty());

    // This object has no source yet, so the copy must add exactly one.
    engine::GameObject* fresh = engine::GameObject::Create("fresh");
    ASSERT_NE(AudioSourceUtility::CopyAudioSource(source, fresh), nullptr);
    EXPECT_EQ(fresh->GetComponents<AudioSource>().size(), 1u);
    EXPECT_EQ(AudioSourceUtility::CopyAudioSource(nullptr, fresh), nullptr);
}

}  // namespace
}  // namespace vexmold
