// Stand-in for the editor manager until it exists: the editor's mode (build, play or paint) and
// the audio source that plays editor sounds such as the teleport effect, creative mode and the
// touch offset of the player creature template. One per runtime:
// runtime.Get<EditorSeam>(); tests set the fields.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/object.h"

namespace vexmold {

struct EditorSeam {
    enum class Mode { Build, Play, Paint };

    // Play mode by default, so that creatures outside an editor scene can move.
    Mode mode = Mode::Play;
    // Creative mode offers every item unlocked.
    bool creativeMode = false;
    // How far above the finger a touch-dragged handle sits, in pixels.
    float touchOffset = 100.0f;
    // The editor's own audio source; empty plays nothing.
    engine::Ref<engine::AudioSource> audioSource;
    // Clips played through PlayOnce, newest last (tests read it).
    int playedCount = 0;
    engine::AudioClipPtr lastPlayed;

    bool IsPlayMode() const { return mode == Mode::Play; }
    bool IsEditing() const { return mode != Mode::Play; }

    // Plays a clip once on the editor's source (counted even without a source).
    void PlayOnce(const engine::AudioClipPtr& clip);
};

}  // namespace vexmold
