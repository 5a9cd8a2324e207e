/*
 * Keeps one black full-screen cover per runtime and fades its alpha in a routine hosted on the
 * fader. Fade finds or builds the cover, stops a fade still in progress and starts the new one;
 * FadeThrough chains two fades with an action between them. The cover is kept across scene loads.
 */
#include "ui/components/screen_fader.h"

#include <utility>

#include "core/routine/fades.h"
#include "engine/math/color.h"
#include "engine/routine/routine_scheduler.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_objects.h"

namespace vexmold {

namespace {

// The fade object of one runtime.
struct ScreenFaderSlot {
    engine::Ref<ScreenFader> fader;
};

}  // namespace

ScreenFader* ScreenFader::Instance(engine::Runtime& runtime) {
    return runtime.Get<ScreenFaderSlot>().fader.Get();
}

ScreenFader& ScreenFader::Ensure(engine::Runtime& runtime, bool targetVisibility) {
    ScreenFaderSlot& slot = runtime.Get<ScreenFaderSlot>();
    // A destroyed fader reads as null, so a new cover is then built.
    if (ScreenFader* fader = slot.fader.Get()) return *fader;
    engine::Canvas* canvas = engine::CreateOverlayCanvas(runtime, kObjectName, kSortingOrder);
    engine::GameObject* object = canvas->GetGameObject();
    engine::DontDestroyOnLoad(object);
    engine::RectTransform* cover = engine::CreateStretchedUiObject("Cover", object->GetTransform());
    cover->GetGameObject()->AddComponent<engine::Image>()->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    auto* fader = object->AddComponent<ScreenFader>();
    fader->group_ = object->AddComponent<engine::CanvasGroup>();
    // A new cover starts opposite to its target, so the first fade has a way to go: fading to
    // visible starts at alpha 0.
    fader->group_->SetAlpha(targetVisibility ? 0.0f : 1.0f);
    slot.fader = fader;
    return *fader;
}

void ScreenFader::Fade(engine::Runtime& runtime, bool targetVisibility, float fadeDuration,
                       std::function<void()> onFade) {
    ScreenFader& fader = Ensure(runtime, targetVisibility);
    engine::Ref<engine::Behaviour> host(&fader);
    // Two routines would otherwise drive the same alpha. A fade stopped here never reaches its
    // callback.
    engine::StopRoutine(host, fader.fade_);
    fader.fade_ = engine::StartRoutine(host, fader.Run(targetVisibility, fadeDuration, std::move(onFade)));
}

engine::Routine ScreenFader::Run(bool visible, float duration, std::function<void()> onFade) {
    co_await engine::WaitEndOfFrame{};
    // The namespace is spelled out because the member Fade would hide the free function of that
    // name.
    auto fade = vexmold::Fade(group_, visible, duration, true);
    co_await std::move(fade);
    // Done: a fade started by the callback must not stop this routine while it runs.
    fade_ = {};
    if (onFade) onFade();
}

// The duration applies to each half, so 0.5 means 0.5 to cover and 0.5 to uncover.
void ScreenFader::FadeThrough(engine::Runtime& runtime, float duration, std::function<void()> action) {
    // The callback runs in the fader's routine, so while the runtime lives.
    Fade(runtime, true, duration, [&runtime, duration, action = std::move(action)] {
        if (action) action();
        Fade(runtime, false, duration);
    });
}

}  // namespace vexmold
