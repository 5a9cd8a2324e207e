/*
 * Builds the state machine that fades a menu's canvas group and reports the end of each fade. The
 * states and parameters carry the names that Menu sets and plays, and the end events carry those
 * it listens for.
 */
#include "ui/menu/menu_animation.h"

#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"
#include "ui/menu/menu.h"

namespace vexmold {

namespace {
// An object without a canvas group still runs through the states and raises their events; it just
// does not fade.
void Fade(engine::GameObject& target, float alpha, bool takesInput) {
    if (auto* group = target.GetComponent<engine::CanvasGroup>()) {
        group->SetAlpha(alpha);
        group->SetInteractable(takesInput);
        group->SetBlocksRaycasts(takesInput);
    }
}
}  // namespace

std::shared_ptr<engine::AnimatorController> MenuAnimation::CreateController(float openSeconds,
                                                                            float closeSeconds) {
    using engine::AnimatorConditionMode;
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddBool(Menu::kOpenParameter);
    controller->AddBool(Menu::kOpenAtOnceParameter);
    // Start has no motion and no way to Closed, so a menu enabled closed stays here, its canvas
    // group untouched and no end event raised.
    const int start = controller->AddState({.name = kStartState, .length = 0.0f});
    const int open =
        controller->AddState({.name = Menu::kOpenState,
                              .length = openSeconds,
                              .motion = [](engine::GameObject& go, float t) { Fade(go, t, true); },
                              .endEvents = {Menu::kOpenedEvent}});
    const int closed =
        controller->AddState({.name = Menu::kClosedState,
                              .length = closeSeconds,
                              .motion = [](engine::GameObject& go, float t) { Fade(go, 1.0f - t, false); },
                              .endEvents = {Menu::kClosedEvent}});
    const engine::AnimatorCondition isOpen{AnimatorConditionMode::If, Menu::kOpenParameter};
    const engine::AnimatorCondition isClosed{AnimatorConditionMode::IfNot, Menu::kOpenParameter};
    // When this transition applies, the plain one below does too, so it comes first. The offset of
    // 1 enters Open at its end.
    controller->AddTransition(
        start, {.destination = open,
                .conditions = {isOpen, {AnimatorConditionMode::If, Menu::kOpenAtOnceParameter}},
                .offset = 1.0f});
    controller->AddTransition(start, {.destination = open, .conditions = {isOpen}});
    controller->AddTransition(closed, {.destination = open, .conditions = {isOpen}});
    controller->AddTransition(open, {.destination = closed, .conditions = {isClosed}});
    return controller;
}

}  // namespace vexmold
