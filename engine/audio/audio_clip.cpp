/*
 * Builds a clip, turning unusable lengths into 0 so that Length() is finite and never negative.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, float lengthSeconds)
    : name_(std::move(name)),
      length_(std::isfinite(lengthSeconds) && lengthSeconds > 0.0f ? lengthSeconds : 0.0f) {}

}  // namespace engine
