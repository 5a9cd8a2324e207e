/*
 * Models playback by the clock alone: nothing advances per frame, and the position is worked out
 * when asked for. It is the seconds played up to a mark plus the unscaled time since then,
 * multiplied by the pitch. Whatever changes how that time counts has to move the mark first, which
 * Rebase does. Unscaled time keeps a source running while the time scale is 0.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/runtime/runtime.h"

namespace engine {

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == clip_) return;
    // Stopping before the swap keeps the rule that a playing source has a clip; IsPlaying and
    // PlaybackTime use clip_ without a null check.
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    // NaN is tested first because std::clamp would let it through.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float pitch) {
    // Settles the time played at the old pitch. After 2 s at pitch 1, one more second at pitch 2
    // gives 2 + 2 = 4; without the mark it would give 3 * 2 = 6.
    Rebase();
    pitch_ = std::isfinite(pitch) ? pitch : 1.0f;
}

void AudioSource::SetLoop(bool loop) {
    Rebase();
    // Turning looping off lets the current pass of the clip finish.
    if (playing_ && loop_ && !loop && clip_->Length() > 0.0f) {
        // A 0.5 s clip looped for 1.3 s is 0.3 s into its pass and has 0.2 s left. Without the
        // remainder, 1.3 s would count as already finished.
        playedAtMark_ = std::fmod(playedAtMark_, static_cast<double>(clip_->Length()));
    }
    loop_ = loop;
}

void AudioSource::Play() {
    if (!clip_) {
        Log::Warning("Audio source '{}' has no clip to play", Name());
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning("Audio source '{}' cannot play while disabled or inactive", Name());
        return;
    }
    // Also restarts a source that is playing or paused from the beginning.
    playing_ = true;
    paused_ = false;
    playedAtMark_ = 0.0;
    markTime_ = Now();
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    playedAtMark_ = 0.0;
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    // Has to come before paused_ is set, since Played() then returns the mark alone.
    Rebase();
    paused_ = true;
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    // Moving the mark to now leaves the paused time out of the position.
    markTime_ = Now();
}

// playing_ stays true when a clip runs out, so the end shows only in this comparison.
bool AudioSource::IsPlaying() const { return playing_ && !paused_ && (loop_ || Played() < clip_->Length()); }

float AudioSource::EffectiveVolume() const {
    if (mute_) return 0.0f;
    // A group above 0 dB has a gain over 1, so the product is capped.
    return mixerGroup_ ? std::min(volume_ * mixerGroup_->Gain(), 1.0f) : volume_;
}

float AudioSource::PlaybackTime() const {
    // A length of 0 cannot be used as the divisor of fmod.
    if (!playing_ || clip_->Length() <= 0.0f) return 0.0f;
    const double played = Played();
    if (loop_) return static_cast<float>(std::fmod(played, static_cast<double>(clip_->Length())));
    return static_cast<float>(std::min(played, static_cast<double>(clip_->Length())));
}

namespace {
// The setters pass their present value as the fallback, so a non-finite argument changes nothing.
float ClampOr(float value, float low, float high, float fallback) {
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}
}  // namespace

void AudioSource::SetPriority(int priority) { priority_ = std::clamp(priority, 0, 256); }
void AudioSource::SetPanStereo(float pan) { panStereo_ = ClampOr(pan, -1.0f, 1.0f, panStereo_); }
void AudioSource::SetSpatialBlend(float blend) { spatialBlend_ = ClampOr(blend, 0.0f, 1.0f, spatialBlend_); }
void AudioSource::SetReverbZoneMix(float mix) { reverbZoneMix_ = ClampOr(mix, 0.0f, 1.1f, reverbZoneMix_); }
void AudioSource::SetDopplerLevel(float level) { dopplerLevel_ = ClampOr(level, 0.0f, 5.0f, dopplerLevel_); }
void AudioSource::SetSpread(float degrees) { spread_ = ClampOr(degrees, 0.0f, 360.0f, spread_); }

void AudioSource::SetMinDistance(float distance) {
    if (std::isfinite(distance)) minDistance_ = std::max(distance, 0.0f);
}

void AudioSource::SetMaxDistance(float distance) {
    if (std::isfinite(distance)) maxDistance_ = std::max(distance, 0.0f);
}

double AudioSource::Now() const { return GetRuntime().GetTime().UnscaledTime(); }

double AudioSource::Played() const {
    if (paused_) return playedAtMark_;
    // A negative pitch counts forward at the same rate, and a pitch of 0 holds the position.
    return playedAtMark_ + (Now() - markTime_) * std::fabs(pitch_);
}

void AudioSource::Rebase() {
    if (!playing_) return;
    // Read before the mark moves, or the time since the old mark would be lost.
    playedAtMark_ = Played();
    markTime_ = Now();
}

}  // namespace engine
