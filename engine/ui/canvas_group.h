// Settings shared by an interface subtree: its opacity, whether it takes input, and whether it
// stops pointer rays from reaching what lies behind it.
#pragma once

#include "engine/scene/component.h"

namespace engine {

class CanvasGroup final : public Component {
public:
    float Alpha() const { return alpha_; }
    // Clamped to 0..1.
    void SetAlpha(float alpha);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

}  // namespace engine
