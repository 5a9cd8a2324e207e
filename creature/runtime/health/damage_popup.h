// A damage number shown where a creature was hurt: it holds the amount as text and removes its
// object after its lifetime. What draws it is left to the popup's template.
#pragma once

#include <string>

#include "engine/scene/behaviour.h"

namespace vexmold {

class DamagePopup : public engine::Behaviour {
public:
    float lifetime = 1.0f;

    float Amount() const { return amount_; }
    // The amount, rounded to whole points ("25").
    const std::string& Text() const { return text_; }
    void Show(float amount);

protected:
    void Start() override;

private:
    float amount_ = 0.0f;
    std::string text_;
};

}  // namespace vexmold
