/*
 * Turns a pose into one relative to a reference transform, and moves such a record through a
 * serializer.
 */
#include "core/records/serializable_transform.h"

#include "engine/scene/transform.h"

namespace vexmold {

// The position loses the reference's place, rotation and scale, but the scale stays the local one.
// The reference's rotation times the stored rotation gives the rotation of `t` back.
SerializableTransform::SerializableTransform(const engine::Transform& t, const engine::Transform& world)
    : position(world.InverseTransformPoint(t.Position())),
      scale(t.LocalScale()),
      rotation(glm::inverse(world.Rotation()) * t.Rotation()) {}

// The order of these calls is the wire format, for writing and reading alike.
void SerializableTransform::NetworkSerialize(engine::BufferSerializer& serializer) {
    serializer.SerializeValue(position);
    serializer.SerializeValue(scale);
    serializer.SerializeValue(rotation);
}

}  // namespace vexmold
