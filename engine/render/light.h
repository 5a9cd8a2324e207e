// A light source: directional (along its forward, from infinitely far) or point (from its position,
// fading to nothing at its range); its intensity, colour, the layers it lights, and whether it
// shines (the behaviour's enabled state). While it shines it is on the render system's list of lights.
#pragma once

#include <cstdint>

#include "engine/math/color.h"
#include "engine/render/quality_settings.h"
#include "engine/scene/behaviour.h"

namespace engine {

enum class LightType { Directional, Point };
enum class LightShadows { None, Hard, Soft };

class Light final : public Behaviour {
public:
    LightType Type() const { return type_; }
    void SetType(LightType type) { type_ = type; }
    // Only objects on these layers are lit by it.
    std::uint32_t CullingMask() const { return cullingMask_; }
    void SetCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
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

    // What the light itself asks for; whether it gets it is the runtime's quality setting.
    LightShadows Shadows() const { return shadows_; }
    void SetShadows(LightShadows shadows) { shadows_ = shadows; }
    // The shadows the renderer draws for it: none when either the light or the quality turns
    // them off, hard only when the quality allows no soft ones.
    LightShadows EffectiveShadows() const;
    ShadowResolution GetShadowResolution() const;
    float ShadowDistance() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;

    LightType type_ = LightType::Point;
    std::uint32_t cullingMask_ = 0xFFFFFFFFu;
    float intensity_ = 1.0f;
    float range_ = 10.0f;
    Color color_{1.0f, 1.0f, 1.0f, 1.0f};
    LightShadows shadows_ = LightShadows::Soft;
    std::uint64_t renderTicket_ = 0;  // non-zero while on the render system's list
};

}  // namespace engine
