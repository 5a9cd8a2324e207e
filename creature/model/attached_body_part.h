// A body part attached to a creature, and its two special kinds: a limb with its own bone chain
// and an extremity (hand or foot) carried by a limb's tip.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/records/serializable_transform.h"
#include "creature/model/bone.h"
#include "engine/json/json_archive.h"
#include "engine/math/color.h"
#include "engine/math/math.h"
#include "engine/net/buffer_serializer.h"

namespace vexmold {

class AttachedBodyPart {
public:
    static constexpr float UNSET_MATERIAL_VALUE = -1.0f;

    // The instance's identity inside the creature, canonical GUID text when made with an id.
    std::string GUID;
    std::string bodyPartID;
    int boneIndex = -1;  // -1: hangs from no bone
    SerializableTransform serializableTransform;
    // Per axis: the sign picks the negative or positive stretch shape, |value| * 100 its weight.
    engine::Vec3 stretch{0.0f};
    engine::Color primaryColour{0.0f, 0.0f, 0.0f, 0.0f};    // all zero: not set
    engine::Color secondaryColour{0.0f, 0.0f, 0.0f, 0.0f};  // all zero: not set
    float shine = UNSET_MATERIAL_VALUE;
    float metallic = UNSET_MATERIAL_VALUE;
    bool hideMain = false;
    bool hideFlipped = false;

    AttachedBodyPart() = default;
    // A part of the given item with a fresh GUID.
    explicit AttachedBodyPart(std::string bodyPartId);
    virtual ~AttachedBodyPart() = default;

    // A copy of the same kind.
    virtual std::unique_ptr<AttachedBodyPart> Clone() const { return std::make_unique<AttachedBodyPart>(*this); }

    // The plain form, for a part sent on its own: every field with the standard encodings.
    virtual void NetworkSerialize(engine::BufferSerializer& serializer);
};

class AttachedLimb final : public AttachedBodyPart {
public:
    // The limb's own chain from root to tip, in the creature's local space.
    std::vector<Bone> bones;

    AttachedLimb() = default;
    explicit AttachedLimb(std::string bodyPartId) : AttachedBodyPart(std::move(bodyPartId)) {}
    AttachedLimb(const AttachedLimb&) = default;
    AttachedLimb& operator=(const AttachedLimb&) = default;

    std::unique_ptr<AttachedBodyPart> Clone() const override { return std::make_unique<AttachedLimb>(*this); }
    void NetworkSerialize(engine::BufferSerializer& serializer) override;
};

class AttachedExtremity final : public AttachedBodyPart {
public:
    // The GUID of the limb whose tip carries this part.
    std::string connectedLimbGUID;

    AttachedExtremity() = default;
    explicit AttachedExtremity(std::string bodyPartId) : AttachedBodyPart(std::move(bodyPartId)) {}
    AttachedExtremity(const AttachedExtremity&) = default;
    AttachedExtremity& operator=(const AttachedExtremity&) = default;

    std::unique_ptr<AttachedBodyPart> Clone() const override { return std::make_unique<AttachedExtremity>(*this); }
    void NetworkSerialize(engine::BufferSerializer& serializer) override;
};

ENGINE_JSON_FIELDS(AttachedBodyPart, GUID, bodyPartID, boneIndex, serializableTransform, stretch, primaryColour,
                   secondaryColour, shine, metallic, hideMain, hideFlipped)
ENGINE_JSON_FIELDS_DERIVED(AttachedLimb, AttachedBodyPart, bones)
ENGINE_JSON_FIELDS_DERIVED(AttachedExtremity, AttachedBodyPart, connectedLimbGUID)

inline const engine::JsonKinds<AttachedBodyPart>& DescribeKinds(AttachedBodyPart*) {
    static const auto kinds = engine::JsonKinds<AttachedBodyPart>()
                                  .Add<AttachedBodyPart>("AttachedBodyPart")
                                  .Add<AttachedLimb>("AttachedLimb")
                                  .Add<AttachedExtremity>("AttachedExtremity");
    return kinds;
}

}  // namespace vexmold
