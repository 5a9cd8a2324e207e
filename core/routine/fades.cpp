/*
 * Runs fades as coroutines that move a value once per frame. Fade steps a group's alpha on
 * unscaled time; FadeVolume and FadeIntensity share FadeValue, which runs on scaled time, and give
 * it only a getter and a setter. The target may be destroyed while a routine is suspended, so its
 * reference is tested again after each wait, before it is used.
 */
#include "core/routine/fades.h"

#include <algorithm>

#include "engine/runtime/runtime.h"
#include "engine/time/time.h"

namespace vexmold {

namespace {

// Moves a value from where it is to `target` over `duration` seconds of scaled time.
template <class T, class Get, class Set>
engine::Routine FadeValue(engine::Ref<T> target, float duration, float to, Get get, Set set) {
    if (!target) co_return;
    const float from = get(*target);
    float elapsed = 0.0f;
    // Time is added before the value is set, so the first step already moves it: from 1 to 0 over
    // 1 second, a frame of 0.125 gives 0.875 at once. A duration of 0 or less skips the loop, and
    // with it the division, and goes straight to the target value.
    while (duration > elapsed) {
        elapsed += target->GetRuntime().GetTime().DeltaTime();
        set(*target, from + (to - from) * std::clamp(elapsed / duration, 0.0f, 1.0f));
        co_await engine::WaitNextFrame{};
        if (!target) co_return;
    }
    set(*target, to);
}

}  // namespace

engine::Routine Fade(engine::Ref<engine::CanvasGroup> group, bool visible, float duration,
                     bool setInteractable, std::function<void()> onComplete,
                     std::function<void(float)> onProgress) {
    if (!group) co_return;
    // `onProgress` is a by-value parameter and so lives in the coroutine's frame; the captured
    // reference stays valid across the waits.
    const auto progress = [&onProgress](float value) {
        if (onProgress) onProgress(value);
    };
    // Done before the duration is looked at, so that an instant fade sets the flags too.
    if (setInteractable) {
        group->SetBlocksRaycasts(visible);
        group->SetInteractable(visible);
    }
    // Written as a negation so that a NaN duration also ends here instead of reaching the
    // divisions below.
    if (!(duration > 0.0f)) {
        group->SetAlpha(visible ? 1.0f : 0.0f);
        if (onComplete) onComplete();
        co_return;
    }
    // The fade counts in this local copy, so an alpha set by other code meanwhile is overwritten
    // on the next frame.
    float alpha = group->Alpha();
    if (visible) {
        // Here the value is set before the wait and time is added after it. From 0.5 with a
        // duration of 1 and frames of 0.25, the loop reports 0.5 and 0.75, then leaves at 1.
        while (alpha < 1.0f) {
            group->SetAlpha(alpha);
            progress(alpha);
            co_await engine::WaitNextFrame{};
            if (!group) co_return;
            alpha += group->GetRuntime().GetTime().UnscaledDeltaTime() / duration;
        }
        // A last step may overshoot, as in 0.9 + 0.25 = 1.15; the loop ends before that is used,
        // and the exact end is set here.
        group->SetAlpha(1.0f);
    } else {
        while (alpha > 0.0f) {
            group->SetAlpha(alpha);
            progress(1.0f - alpha);
            co_await engine::WaitNextFrame{};
            if (!group) co_return;
            alpha -= group->GetRuntime().GetTime().UnscaledDeltaTime() / duration;
        }
        group->SetAlpha(0.0f);
    }
    progress(1.0f);
    if (onComplete) onComplete();
}

void SetVisible(engine::CanvasGroup& group, bool visible, float hiddenAlpha) {
    group.SetInteractable(visible);
    group.SetAlpha(visible ? 1.0f : hiddenAlpha);
}

engine::Routine FadeVolume(engine::Ref<engine::AudioSource> source, float duration, float target) {
    return FadeValue(
        std::move(source), duration, target, [](engine::AudioSource& s) { return s.Volume(); },
        [](engine::AudioSource& s, float value) { s.SetVolume(value); });
}

engine::Routine FadeIntensity(engine::Ref<engine::Light> light, float duration, float target) {
    return FadeValue(
        std::move(light), duration, target, [](engine::Light& l) { return l.Intensity(); },
        [](engine::Light& l, float value) { l.SetIntensity(value); });
}

}  // namespace vexmold
