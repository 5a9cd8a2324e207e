/*
 * Hands out the runtime's settings by reference and turns a shadow resolution into texels,
 * doubling at each level.
 */
#include "engine/render/quality_settings.h"

#include "engine/runtime/runtime.h"

namespace engine {

QualitySettings& QualitySettings::Of(Runtime& runtime) { return runtime.Get<QualitySettings>(); }

int QualitySettings::ShadowMapSize(ShadowResolution resolution) {
    switch (resolution) {
        case ShadowResolution::Low: return 512;
        case ShadowResolution::Medium: return 1024;
        case ShadowResolution::High: return 2048;
        case ShadowResolution::VeryHigh: return 4096;
    }
    // Reached only by a value outside the enum.
    return 1024;
}

}  // namespace engine
