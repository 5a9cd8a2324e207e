// Fades of interface groups, sounds and lights, as routines to start on a host:
//   StartRoutine(host, Fade(group, true, 0.3f));
// A fade whose target object is destroyed ends quietly, without its completion call.
#pragma once

#include <functional>

#include "engine/audio/audio_source.h"
#include "engine/render/light.h"
#include "engine/routine/routine.h"
#include "engine/ui/canvas_group.h"

namespace vexmold {

// Fades the group's alpha towards 1 (visible) or 0 from where it is now, at 1 per `duration`
// seconds of unscaled time, so a fade in from 0.5 takes half of `duration`. With
// `setInteractable`, interaction and raycast blocking become `visible` at once. `onProgress`
// gets the fraction done each frame (from the current alpha: alpha when fading in, 1 - alpha
// when fading out) and 1 at the end; `onComplete` runs once at the end. A duration of 0 or less
// sets the alpha at once, calls `onComplete` and not `onProgress`.
engine::Routine Fade(engine::Ref<engine::CanvasGroup> group, bool visible, float duration,
                     bool setInteractable = true, std::function<void()> onComplete = {},
                     std::function<void(float)> onProgress = {});

// Interactable = `visible`; alpha 1 when visible, else `hiddenAlpha`; raycast blocking unchanged.
void SetVisible(engine::CanvasGroup& group, bool visible, float hiddenAlpha = 0.0f);

// From the current value to `target` over `duration` seconds of scaled time (at once for 0 or less).
engine::Routine FadeVolume(engine::Ref<engine::AudioSource> source, float duration, float target);
engine::Routine FadeIntensity(engine::Ref<engine::Light> light, float duration, float target);

}  // namespace vexmold
