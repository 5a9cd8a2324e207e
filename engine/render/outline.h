// An outline drawn around the renderers of its object and the objects below it, while enabled:
// its width (screen pixels) and colour, for the renderer to draw.
#pragma once

#include "engine/math/color.h"
#include "engine/scene/behaviour.h"

namespace engine {

class Outline final : public Behaviour {
public:
    float Width() const { return width_; }
    void SetWidth(float width) { width_ = width < 0.0f ? 0.0f : width; }
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }

private:
    float width_ = 2.0f;
    Color color_ = Color::White();
};

}  // namespace engine
