/*
 * Answers what the groups at and above an object add up to, by climbing from the object towards
 * the root on each query. Nothing is cached, so changes to alpha or ray blocking need no update,
 * while the setters that affect interaction refresh the selectables below.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/ui/selectable.h"

namespace engine {

namespace {
// Ends early when the visitor returns false. A group that ignores its parents stops the climb only
// after the other groups on its own object have been visited.
template <class Visit>
void ForEachGroup(const GameObject& object, Visit visit) {
    for (const GameObject* go = &object; go;) {
        bool stop = false;
        for (CanvasGroup* group : go->GetComponents<CanvasGroup>()) {
            if (!visit(*group)) return;
            stop = stop || group->IgnoreParentGroups();
        }
        if (stop) return;
        Transform* parent = go->GetTransform()->Parent();
        go = parent ? parent->GetGameObject() : nullptr;
    }
}
}  // namespace

void CanvasGroup::SetInteractable(bool interactable) {
    if (interactable_ == interactable) return;
    interactable_ = interactable;
    RefreshSelectables();
}

void CanvasGroup::SetIgnoreParentGroups(bool ignore) {
    if (ignoreParentGroups_ == ignore) return;
    ignoreParentGroups_ = ignore;
    RefreshSelectables();
}

void CanvasGroup::RefreshSelectables() const {
    for (Selectable* selectable : GetGameObject()->GetComponentsInChildren<Selectable>())
        selectable->RefreshVisualState();
}

// NaN compares false with both bounds, so std::clamp would not catch it and it would spoil the
// products in EffectiveAlpha.
void CanvasGroup::SetAlpha(float alpha) { alpha_ = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f); }

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        alpha *= g.Alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool allowed = true;
    // The assignment doubles as the return value: the first group that is off ends the climb with
    // false, and an object without groups stays allowed.
    ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.Interactable(); });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.BlocksRaycasts(); });
    return allowed;
}

}  // namespace engine
