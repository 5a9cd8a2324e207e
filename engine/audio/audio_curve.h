// The curves an audio source can shape over distance from the listener: keys of distance
// (0..1 of the maximum distance) and value.
#pragma once

#include <vector>

namespace engine {

enum class AudioSourceCurveType { CustomRolloff, SpatialBlend, ReverbZoneMix, Spread };

struct AudioCurveKey {
    float time = 0.0f;
    float value = 0.0f;
    bool operator==(const AudioCurveKey&) const = default;
};

using AudioCurve = std::vector<AudioCurveKey>;

}  // namespace engine
