// A runtime's rendering quality: whether lights cast shadows and at what map size and distance,
// the texture mipmap limit, anisotropic filtering, and the global shader values every material
// sees. One per runtime: QualitySettings::Of(runtime); the renderer reads it.
#pragma once

#include <map>
#include <string>

#include "engine/math/color.h"

namespace engine {

class Runtime;

enum class ShadowQuality { Disable, HardOnly, All };
enum class ShadowResolution { Low, Medium, High, VeryHigh };
enum class AnisotropicFiltering { Disable, Enable, ForceEnable };

struct QualitySettings {
    static QualitySettings& Of(Runtime& runtime);

    ShadowQuality shadows = ShadowQuality::All;
    ShadowResolution shadowResolution = ShadowResolution::Medium;
    float shadowDistance = 50.0f;
    // Mip levels left out of every texture: 0 draws full size.
    int globalTextureMipmapLimit = 0;
    AnisotropicFiltering anisotropicFiltering = AnisotropicFiltering::Enable;
    std::map<std::string, float> globalFloats;
    std::map<std::string, Color> globalColours;

    // Edge of the square shadow map in texels.
    static int ShadowMapSize(ShadowResolution resolution);
};

}  // namespace engine
