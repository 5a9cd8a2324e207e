#include "engine/render/light.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Light::SetIntensity(float intensity) {
    intensity_ = std::isnan(intensity) ? 0.0f : std::max(intensity, 0.0f);
}
void Light::SetRange(float range) { range_ = std::isnan(range) ? 0.0f : std::max(range, 0.0f); }

}  // namespace engine
