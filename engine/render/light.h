// A light source: its intensity, range, colour, and whether it shines (the behaviour's enabled state).
#pragma once

#include "engine/math/color.h"
#include "engine/scene/behaviour.h"

namespace engine {

class Light final : public Behaviour {
public:
    float Intensity() const { return intensity_; }
    // Never below 0.
    void SetIntensity(float intensity);
    float Range() const { return range_; }
    // Never below 0.
    void SetRange(float range);
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    // On while enabled on an active object.
    bool IsOn() const { return IsActiveAndEnabled(); }

private:
    float intensity_ = 1.0f;
    float range_ = 10.0f;
    Color color_{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace engine
