// Full-screen fades to and from black, over everything else. The fade object is made on first
// use and kept across scene loads; a new fade replaces one under way.
#pragma once

#include <functional>

#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"

namespace engine {
class CanvasGroup;
class Runtime;
}  // namespace engine

namespace vexmold {

class ScreenFader : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "Screen Fader";
    static constexpr int kSortingOrder = 9999;

    // To black when `targetVisibility` is true, else back to the picture, starting after the end
    // of this frame and taking `fadeDuration` seconds of unscaled time; then `onFade`.
    static void Fade(engine::Runtime& runtime, bool targetVisibility, float fadeDuration,
                     std::function<void()> onFade = {});
    // To black, `action` at black, then back, each way over `duration`.
    static void FadeThrough(engine::Runtime& runtime, float duration, std::function<void()> action);
    // The fade object of the runtime, or null before its first fade.
    static ScreenFader* Instance(engine::Runtime& runtime);

    engine::CanvasGroup* Group() const { return group_.Get(); }

private:
    static ScreenFader& Ensure(engine::Runtime& runtime, bool targetVisibility);
    engine::Routine Run(bool visible, float duration, std::function<void()> onFade);

    engine::Ref<engine::CanvasGroup> group_;
    engine::RoutineHandle fade_;
};

}  // namespace vexmold
