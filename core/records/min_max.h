// A float range set in the editor.
#pragma once

#include "engine/json/json_archive.h"

namespace engine {
class Random;
}

namespace vexmold {

struct MinMax {
    float min = 0.0f;
    float max = 0.0f;

    // Uniform in [min, max] from `random` (a runtime's shared one: runtime.Get<engine::Random>()).
    float RandomValue(engine::Random& random) const;
    float Mid() const { return (min + max) * 0.5f; }
    float Range() const { return max - min; }
    // min below min, max above max, else x; with min > max, min below min and max for the rest.
    float Clamp(float x) const {
        if (x < min) return min;
        if (x > max) return max;
        return x;
    }
};

ENGINE_JSON_FIELDS(MinMax, min, max)

}  // namespace vexmold
