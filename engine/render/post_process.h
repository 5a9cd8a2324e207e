// Post-processing: a profile names the effects a camera's pass runs and their settings (an effect
// the profile lacks is never run); a layer on a camera's object picks the profile and the
// antialiasing. The renderer reads both.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/scene/behaviour.h"

namespace engine {

enum class AmbientOcclusionMode { ScalableAmbientObscurance, MultiScaleVolumetricObscurance };
enum class ScreenSpaceReflectionPreset { Lower, Low, Medium, High, Higher, Ultra, Overkill };

struct AmbientOcclusionEffect {
    bool enabled = true;
    AmbientOcclusionMode mode = AmbientOcclusionMode::MultiScaleVolumetricObscurance;
};
struct ScreenSpaceReflectionsEffect {
    bool enabled = true;
    ScreenSpaceReflectionPreset preset = ScreenSpaceReflectionPreset::Medium;
};
struct BloomEffect {
    bool enabled = true;
    bool fastMode = false;
};
struct ToggleEffect {
    bool enabled = true;
};

struct PostProcessProfile {
    std::string name;
    std::optional<AmbientOcclusionEffect> ambientOcclusion;
    std::optional<ScreenSpaceReflectionsEffect> screenSpaceReflections;
    std::optional<BloomEffect> bloom;
    std::optional<ToggleEffect> depthOfField;
    std::optional<ToggleEffect> motionBlur;
    std::optional<ToggleEffect> blur;
};
using PostProcessProfilePtr = std::shared_ptr<PostProcessProfile>;

enum class AntialiasingMode { None, FastApproximate, SubpixelMorphological, Temporal };
enum class SubpixelMorphologicalQuality { Low, Medium, High };

class PostProcessLayer final : public Behaviour {
public:
    PostProcessProfilePtr profile;
    AntialiasingMode antialiasingMode = AntialiasingMode::None;
    SubpixelMorphologicalQuality smaaQuality = SubpixelMorphologicalQuality::High;
};

}  // namespace engine
