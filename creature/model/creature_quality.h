// How finely a creature's body mesh is built: ring radius, spacing of the bones along the body,
// vertices around a ring and rings per bone.
#pragma once

#include "engine/json/json_archive.h"

namespace vexmold {

struct CreatureQuality {
    float radius = 0.1f;
    float length = 0.2f;
    int segments = 20;
    int rings = 8;
};

ENGINE_JSON_FIELDS(CreatureQuality, radius, length, segments, rings)

}  // namespace vexmold
