// One bone of a creature's spine or of a limb: where it sits, how it turns and how much body
// bulges around it.
#pragma once

#include "engine/json/json_archive.h"
#include "engine/math/math.h"
#include "engine/net/buffer_serializer.h"

namespace vexmold {

struct Bone {
    engine::Vec3 position{0.0f};                    // in the creature's local space
    engine::Quat rotation{0.0f, 0.0f, 0.0f, 0.0f};  // relative to the creature; all zero when new
    float weight = 0.0f;                            // 0..100

    Bone() = default;
    Bone(const engine::Vec3& bonePosition, const engine::Quat& boneRotation, float boneWeight)
        : position(bonePosition), rotation(boneRotation), weight(boneWeight) {}

    // The plain form (32 bytes): position, rotation x, y, z, w, weight as floats. The creature
    // record packs bones tighter (CreatureData::SerializeBone).
    void NetworkSerialize(engine::BufferSerializer& serializer) {
        serializer.SerializeValue(position);
        serializer.SerializeValue(rotation);
        serializer.SerializeValue(weight);
    }
};

ENGINE_JSON_FIELDS(Bone, position, rotation, weight)

}  // namespace vexmold
