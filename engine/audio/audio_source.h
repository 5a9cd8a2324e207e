// Plays a clip on its object: volume, pitch and looping, and whether it is still playing, timed
// on the runtime's unscaled clock (sound ignores the time scale). Silent: nothing is output.
#pragma once

#include <array>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_curve.h"
#include "engine/audio/audio_mixer_group.h"
#include "engine/scene/behaviour.h"

namespace engine {

enum class AudioRolloffMode { Logarithmic, Linear, Custom };
enum class AudioVelocityUpdateMode { Auto, Fixed, Dynamic };

class AudioSource final : public Behaviour {
public:
    const AudioClipPtr& Clip() const { return clip_; }
    // Changing the clip stops what is playing.
    void SetClip(AudioClipPtr clip);
    float Volume() const { return volume_; }
    // Clamped to 0..1.
    void SetVolume(float volume);
    float Pitch() const { return pitch_; }
    // The playback rate; its sign is ignored. Takes effect from now on.
    void SetPitch(float pitch);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);

    // How the sound would be mixed and placed. Kept and copied; nothing is heard.
    const AudioMixerGroupPtr& OutputAudioMixerGroup() const { return mixerGroup_; }
    void SetOutputAudioMixerGroup(AudioMixerGroupPtr group) { mixerGroup_ = std::move(group); }
    bool Mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }
    bool BypassEffects() const { return bypassEffects_; }
    void SetBypassEffects(bool bypass) { bypassEffects_ = bypass; }
    bool BypassListenerEffects() const { return bypassListenerEffects_; }
    void SetBypassListenerEffects(bool bypass) { bypassListenerEffects_ = bypass; }
    bool BypassReverbZones() const { return bypassReverbZones_; }
    void SetBypassReverbZones(bool bypass) { bypassReverbZones_ = bypass; }
    // Plays its clip when the source is created (wakes) with one.
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    // 0 (most important) to 256.
    int Priority() const { return priority_; }
    void SetPriority(int priority);
    // -1 (left) to 1 (right).
    float PanStereo() const { return panStereo_; }
    void SetPanStereo(float pan);
    // 0 (flat) to 1 (positional).
    float SpatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);
    // 0 to 1.1.
    float ReverbZoneMix() const { return reverbZoneMix_; }
    void SetReverbZoneMix(float mix);
    // 0 to 5.
    float DopplerLevel() const { return dopplerLevel_; }
    void SetDopplerLevel(float level);
    // Degrees, 0 to 360.
    float Spread() const { return spread_; }
    void SetSpread(float degrees);
    AudioRolloffMode RolloffMode() const { return rolloffMode_; }
    void SetRolloffMode(AudioRolloffMode mode) { rolloffMode_ = mode; }
    float MinDistance() const { return minDistance_; }
    void SetMinDistance(float distance);
    float MaxDistance() const { return maxDistance_; }
    void SetMaxDistance(float distance);
    AudioVelocityUpdateMode VelocityUpdateMode() const { return velocityUpdateMode_; }
    void SetVelocityUpdateMode(AudioVelocityUpdateMode mode) { velocityUpdateMode_ = mode; }
    bool IgnoreListenerVolume() const { return ignoreListenerVolume_; }
    void SetIgnoreListenerVolume(bool ignore) { ignoreListenerVolume_ = ignore; }
    bool IgnoreListenerPause() const { return ignoreListenerPause_; }
    void SetIgnoreListenerPause(bool ignore) { ignoreListenerPause_ = ignore; }
    const AudioCurve& GetCustomCurve(AudioSourceCurveType type) const {
        return curves_[static_cast<std::size_t>(type)];
    }
    void SetCustomCurve(AudioSourceCurveType type, AudioCurve curve) {
        curves_[static_cast<std::size_t>(type)] = std::move(curve);
    }

    // Starts the clip from its beginning; a warning and nothing else without a clip or while
    // the source is disabled or its object inactive.
    void Play();
    void Stop();
    // Holds the clip where it is; UnPause goes on from there. Nothing while not playing.
    void Pause();
    void UnPause();
    bool IsPaused() const { return paused_; }
    // Playing, not paused and not yet at the clip's end (a looping clip plays until stopped).
    bool IsPlaying() const;
    // The volume as heard: 0 when muted, else the volume scaled by its mixer group's level.
    float EffectiveVolume() const;
    // Seconds into the clip.
    float PlaybackTime() const;

protected:
    void OnEnable() override {
        if (createdPlay_) return;
        createdPlay_ = true;
        if (playOnAwake_ && clip_) Play();
    }
    void OnDisable() override { Stop(); }

private:
    double Now() const;
    // Seconds of clip played since Play, at the current pitch since the last change.
    double Played() const;
    void Rebase();

    AudioClipPtr clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool playing_ = false;
    bool paused_ = false;
    double playedAtMark_ = 0.0;
    double markTime_ = 0.0;

    AudioMixerGroupPtr mixerGroup_;
    bool mute_ = false;
    bool bypassEffects_ = false;
    bool bypassListenerEffects_ = false;
    bool bypassReverbZones_ = false;
    bool playOnAwake_ = true;
    bool createdPlay_ = false;  // the play-when-created moment has passed
    int priority_ = 128;
    float panStereo_ = 0.0f;
    float spatialBlend_ = 0.0f;
    float reverbZoneMix_ = 1.0f;
    float dopplerLevel_ = 1.0f;
    float spread_ = 0.0f;
    AudioRolloffMode rolloffMode_ = AudioRolloffMode::Logarithmic;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    AudioVelocityUpdateMode velocityUpdateMode_ = AudioVelocityUpdateMode::Auto;
    bool ignoreListenerVolume_ = false;
    bool ignoreListenerPause_ = false;
    std::array<AudioCurve, 4> curves_;
};

}  // namespace engine
