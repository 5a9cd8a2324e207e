// Settings shared by an interface subtree: its opacity, whether it takes input, and whether it
// stops pointer rays from reaching what lies behind it. Groups multiply down the hierarchy until
// one ignores its parent groups.
#pragma once

#include "engine/scene/component.h"

namespace engine {

class GameObject;

class CanvasGroup final : public Component {
public:
    float Alpha() const { return alpha_; }
    // Clamped to 0..1.
    void SetAlpha(float alpha);
    bool Interactable() const { return interactable_; }
    // The selectables below show the change at once.
    void SetInteractable(bool interactable);
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool ignore);

    // The product of the alphas of the groups at and above `object`.
    static float EffectiveAlpha(const GameObject& object);
    // No group at or above `object` turns interaction off.
    static bool AllowsInteraction(const GameObject& object);
    // No group at or above `object` lets rays through.
    static bool AllowsRaycasts(const GameObject& object);

private:
    void RefreshSelectables() const;

    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
