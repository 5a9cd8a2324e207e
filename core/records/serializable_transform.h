// A pose stored relative to a reference transform: what creature records and editor undo keep
// of a part's place. All zeros by default, rotation included, which is not the identity; apply
// it through TransformUtility::ApplySerializable, which guards that.
#pragma once

#include "engine/json/json_archive.h"
#include "engine/math/math.h"
#include "engine/net/buffer_serializer.h"

namespace engine {
class Transform;
}

namespace vexmold {

struct SerializableTransform {
    engine::Vec3 position{0.0f};
    engine::Vec3 scale{0.0f};
    engine::Quat rotation{0.0f, 0.0f, 0.0f, 0.0f};  // (x, y, z, w) = (0, 0, 0, 0)

    SerializableTransform() = default;
    // The pose of `t` relative to `world`.
    SerializableTransform(const engine::Transform& t, const engine::Transform& world);

    // 40 bytes: position, scale, rotation as 32-bit floats, x, y, z (w last).
    void NetworkSerialize(engine::BufferSerializer& serializer);
};

ENGINE_JSON_FIELDS(SerializableTransform, position, scale, rotation)

}  // namespace vexmold
