/*
 * Puts a light on the render system's list while it is enabled, and works out its shadows from the
 * runtime's quality settings, looked up afresh at each call.
 */
#include "engine/render/light.h"

#include <algorithm>
#include <cmath>

#include "engine/render/render_system.h"
#include "engine/runtime/runtime.h"

namespace engine {

void Light::OnEnable() { RenderSystem::Of(GetRuntime()).AddLight(*this); }

void Light::OnDisable() {
    // With no render system there is no list to leave, so the ticket is zeroed here and non-zero
    // still means listed.
    if (auto* system = GetRuntime().Find<RenderSystem>()) {
        system->RemoveLight(*this);
    } else {
        renderTicket_ = 0;
    }
}

void Light::SetIntensity(float intensity) {
    // NaN needs its own test, since std::max(NaN, 0.0f) returns its first argument, the NaN.
    intensity_ = std::isnan(intensity) ? 0.0f : std::max(intensity, 0.0f);
}
LightShadows Light::EffectiveShadows() const {
    const ShadowQuality quality = QualitySettings::Of(GetRuntime()).shadows;
    if (quality == ShadowQuality::Disable || shadows_ == LightShadows::None) return LightShadows::None;
    return quality == ShadowQuality::HardOnly ? LightShadows::Hard : shadows_;
}

ShadowResolution Light::GetShadowResolution() const { return QualitySettings::Of(GetRuntime()).shadowResolution; }

float Light::ShadowDistance() const { return QualitySettings::Of(GetRuntime()).shadowDistance; }

void Light::SetRange(float range) { range_ = std::isnan(range) ? 0.0f : std::max(range, 0.0f); }

}  // namespace engine
