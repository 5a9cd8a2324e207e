/*
 * Records a clip before looking for a source; a null clip leaves the counter and the last clip
 * untouched.
 */
#include "creature/runtime/seams/editor_seam.h"

namespace vexmold {

void EditorSeam::PlayOnce(const engine::AudioClipPtr& clip) {
    if (!clip) return;
    ++playedCount;
    lastPlayed = clip;
    if (engine::AudioSource* source = audioSource.Get()) {
        source->SetClip(clip);
        source->Play();
    }
}

}  // namespace vexmold
