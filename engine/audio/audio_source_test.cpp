/*
 * Drives an AudioSource by hand-fed frames and checks when it plays, where it stands in the clip
 * and how loud it would be heard. The fixture holds a Runtime with its scope and builds sources
 * with a clip of a given length; a test then calls Play, advances time with Tick or Step, and
 * reads the state back. The last test needs no frames, since the volume heard depends only on the
 * source and its mixer group.
 */
#include "engine/audio/audio_source.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/audio/audio_mixer.h"
#include "engine/log/log.h"
#include "engine/runtime/runtime.h"

namespace engine {
namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSource* MakeSource(float clipSeconds) {
        // The source exists before it has a clip, so play on awake finds nothing to start;
        // playback begins with a test's own Play.
        auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
        source->SetClip(std::make_shared<AudioClip>("beep", clipSeconds));
        return source;
    }
    Runtime runtime;
    // Declared after the runtime it refers to, so it is destroyed first.
    Runtime::Scope scope{runtime};
};

TEST_F(AudioSourceTest, PlaysForTheClipsLengthAtItsPitchOnUnscaledTime) {
    struct Case {
        const char* name;
        float pitch;
        bool loop;
        int framesPlaying;  // of 0.25 s each
    };
    // At pitch 1 the 1 s clip stands at 0.25, 0.5 and 0.75 after three frames and has ended at the
    // fourth: 3. At pitch 2 the second frame already reaches the end: 1.
    const Case cases[] = {
        {"normal pitch", 1.0f, false, 3},
        {"double pitch", 2.0f, false, 1},
        {"negative pitch plays at its size", -2.0f, false, 1},
        {"looping", 1.0f, true, 20},
    };
    // With scaled time frozen, a source timed on it would never end and every case would count 20.
    runtime.GetTime().SetTimeScale(0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource* source = MakeSource(1.0f);
        source->SetPitch(c.pitch);
        source->SetLoop(c.loop);
        source->Play();
        int playing = 0;
        for (int i = 0; i < 20; ++i) {
            runtime.Tick(0.25f);
            if (source->IsPlaying()) ++playing;
        }
        EXPECT_EQ(playing, c.framesPlaying);
    }
}

TEST_F(AudioSourceTest, StopsOnStopDisableAndNewClip) {
    AudioSource* source = MakeSource(10.0f);
    source->Play();
    runtime.Tick(1.0f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->PlaybackTime(), 1.0f) << "unscaled frames are not clamped";
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    // Enabling again does not resume the clip, hence the second Play.
    source->SetEnabled(true);
    source->Play();
    source->SetClip(std::make_shared<AudioClip>("other", 5.0f));
    EXPECT_FALSE(source->IsPlaying());

    LogCapture log;
    source->SetEnabled(false);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "a disabled source cannot play";
}

TEST_F(AudioSourceTest, APausedSourceHoldsItsPlaceAndGoesOnFromThere) {
    AudioSource* source = MakeSource(2.0f);
    source->Play();
    runtime.Step(4, 0.25f);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    // Five paused seconds outlast the 2 s clip, so a position that kept running would show.
    runtime.Step(20, 0.25f);
    EXPECT_FLOAT_EQ(source->PlaybackTime(), 1.0f);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    runtime.Step(3, 0.25f);
    EXPECT_FLOAT_EQ(source->PlaybackTime(), 1.75f);
    runtime.Step(1, 0.25f);
    EXPECT_FALSE(source->IsPlaying());
    // Pausing a stopped source does nothing; Play starts afresh.
    source->Stop();
    source->Pause();
    EXPECT_FALSE(source->IsPaused());
}

TEST_F(AudioSourceTest, TheMixerGroupsLevelScalesTheVolumeHeard) {
    AudioMixer mixer;
    auto group = mixer.Group("Music");
    EXPECT_EQ(mixer.Group("Music"), group);
    AudioSource* source = MakeSource(1.0f);
    source->SetVolume(0.5f);
    source->SetOutputAudioMixerGroup(group);
    // -20 dB is a factor of 0.1, so 0.5 becomes 0.05. -80 dB must be silence: 0.5 * 0.0001 would
    // exceed the tolerance. +20 dB gives 5, heard as 1.
    const struct {
        float decibels;
        float heard;
    } cases[] = {{0.0f, 0.5f}, {-20.0f, 0.05f}, {-80.0f, 0.0f}, {-120.0f, 0.0f}, {20.0f, 1.0f}};
    for (const auto& c : cases) {
        EXPECT_TRUE(mixer.SetLevel("Music", c.decibels));
        EXPECT_NEAR(source->EffectiveVolume(), c.heard, 1e-6f) << c.decibels;
    }
    EXPECT_FALSE(mixer.SetLevel("Voices", 0.0f));
    EXPECT_FALSE(mixer.GetLevel("Voices").has_value());
    // Not a number is ignored; the level stays at the loop's last value.
    mixer.SetLevel("Music", std::nanf(""));
    EXPECT_EQ(*mixer.GetLevel("Music"), 20.0f);
    source->SetMute(true);
    EXPECT_EQ(source->EffectiveVolume(), 0.0f);
}

}  // namespace
}  // namespace engine
