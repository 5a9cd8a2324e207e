// The lighting settings of what a runtime draws: the sky behind cameras that clear to it and the
// ambient light every lit surface gets.
#pragma once

#include <memory>

#include "engine/math/color.h"
#include "engine/render/material.h"

namespace engine {

class Runtime;

enum class AmbientMode {
    // From the sky material's sky and ground colours by the surface's facing; the ambient colour without one.
    Skybox,
    // The ambient colour alone.
    Flat,
};

struct RenderSettings {
    // Sky material properties: the colour overhead and the colour below the horizon.
    static constexpr const char* kSkyColour = "skyColour";
    static constexpr const char* kGroundColour = "groundColour";

    static RenderSettings& Of(Runtime& runtime);

    std::shared_ptr<Material> skybox;
    AmbientMode ambientMode = AmbientMode::Skybox;
    Color ambientLight{0.212f, 0.227f, 0.259f, 1.0f};
};

}  // namespace engine
