// Audio helpers: copying a sound source's settings onto another object, and playing a clip once
// from a temporary object that removes itself when the clip is over.
#pragma once

#include <optional>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer_group.h"
#include "engine/math/math.h"

namespace engine {
class AudioSource;
class GameObject;
class SceneHost;
}  // namespace engine

namespace vexmold {

class AudioSourceUtility {
public:
    // Gets or adds a source on `target` and gives it every setting of `source` (clip, mixer
    // group, flags, levels, distances, curves); returns it. Null when either is missing.
    static engine::AudioSource* CopyAudioSource(const engine::AudioSource* source,
                                                engine::GameObject* target);

    // Plays `clip` at once from a new object of the host's active scene at `position`
    // (positional sound), or at the origin as flat sound when no position is given. The object is destroyed
    // after the clip's length times the time scale (at least 0.01) in game time. Nothing, and null, without a
    // clip.
    static engine::AudioSource* PlayClipAt(engine::SceneHost& host, const engine::AudioClipPtr& clip,
                                           std::optional<engine::Vec3> position = std::nullopt,
                                           float volume = 1.0f,
                                           engine::AudioMixerGroupPtr mixerGroup = nullptr);
};

}  // namespace vexmold
