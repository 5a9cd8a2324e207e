// Plays a clip on its object: volume, pitch and looping, and whether it is still playing, timed
// on the runtime's unscaled clock (sound ignores the time scale). Silent: nothing is output.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"

namespace engine {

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

    // Starts the clip from its beginning; a warning and nothing else without a clip or while
    // the source is disabled or its object inactive.
    void Play();
    void Stop();
    // Playing and not yet at the clip's end (a looping clip plays until stopped).
    bool IsPlaying() const;
    // Seconds into the clip.
    float PlaybackTime() const;

protected:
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
    double playedAtMark_ = 0.0;
    double markTime_ = 0.0;
};

}  // namespace engine
