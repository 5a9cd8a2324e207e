/*
 * Sends a part's fields through the serializer one by one. The limb and extremity kinds run the
 * base routine first and then append their own data, so the order of the calls is the wire format
 * and both ends must agree on it.
 */
#include "creature/model/attached_body_part.h"

#include "engine/guid/guid.h"

namespace vexmold {

AttachedBodyPart::AttachedBodyPart(std::string bodyPartId)
    : GUID(engine::Guid::NewGuid().ToString()), bodyPartID(std::move(bodyPartId)) {}

void AttachedBodyPart::NetworkSerialize(engine::BufferSerializer& serializer) {
    serializer.SerializeValue(GUID);
    serializer.SerializeValue(bodyPartID);
    // The index travels as a fixed 32-bit integer, and the copy back is what stores a value that
    // was read.
    std::int32_t bone = boneIndex;
    serializer.SerializeValue(bone);
    boneIndex = bone;
    serializableTransform.NetworkSerialize(serializer);
    serializer.SerializeValue(stretch);
    serializer.SerializeValue(primaryColour);
    serializer.SerializeValue(secondaryColour);
    serializer.SerializeValue(shine);
    serializer.SerializeValue(metallic);
    serializer.SerializeValue(hideMain);
    serializer.SerializeValue(hideFlipped);
}

void AttachedLimb::NetworkSerialize(engine::BufferSerializer& serializer) {
    AttachedBodyPart::NetworkSerialize(serializer);
    constexpr std::size_t kBoneBytes = 32;
    // The capacity hint for the bone array is given in bytes per bone, not as a number of bones.
    serializer.SerializeArray(bones, kBoneBytes);
}

void AttachedExtremity::NetworkSerialize(engine::BufferSerializer& serializer) {
    AttachedBodyPart::NetworkSerialize(serializer);
    serializer.SerializeValue(connectedLimbGUID);
}

}  // namespace vexmold
