// The component on each scene instance of an attached part (the main one and its mirrored twin):
// pairing and mirroring, parenting to the nearest bone, applying and capturing the record, shared
// or own colours, stretch shapes. Limbs and extremities derive from it.
#pragma once

#include <map>
#include <memory>

#include "core/records/min_max.h"
#include "creature/model/attached_body_part.h"
#include "creature/model/body_part.h"
#include "engine/math/color.h"
#include "engine/math/math.h"
#include "engine/runtime/event.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Material;
class Renderer;
class SkinnedMeshRenderer;
}  // namespace engine

namespace vexmold {

class CreatureConstructor;

enum class StretchAxis { X = 0, Y = 1, Z = 2 };
// Blend-shape indices that stretch an axis in each direction; -1: none.
struct StretchIndices {
    int negative = -1;
    int positive = -1;
};

class BodyPartConstructor : public engine::Behaviour {
public:
    // The twin's object name is the record's GUID plus this.
    static constexpr const char* kFlippedSuffix = " (Flipped)";
    // Template material slots named so take this part's own colour instances.
    static constexpr const char* kOwnPrimaryMaterialName = "PartPrimary";
    static constexpr const char* kOwnSecondaryMaterialName = "PartSecondary";

    // Set on the part template: the item this part is made from.
    std::shared_ptr<BodyPart> bodyPart;
    // The visible model; the twin mirrors it by a negative x scale.
    engine::Ref<engine::Transform> model;
    std::map<StretchAxis, StretchIndices> stretchMap;

    engine::Event<> OnAttach;
    engine::Event<> OnStretch;
    engine::Event<> OnColour;

    // True on the mirrored twin.
    virtual bool IsFlipped() const;
    virtual void SetIsFlipped(bool flipped);
    // The other instance of the pair.
    virtual BodyPartConstructor* Flipped() const;
    virtual void SetFlipped(BodyPartConstructor* partner);

    // Ties the instance to its creature (materials, lights).
    virtual void Setup(CreatureConstructor& creature);
    // Joins / leaves the creature's part lists.
    virtual void Register();
    virtual void Remove();
    // Applies the record and puts it into the creature's data, which owns it from then on.
    virtual void AttachFromRecord(std::unique_ptr<AttachedBodyPart> record);
    // The record in the creature's data; null before one is attached.
    virtual AttachedBodyPart* Record() const;
    // Writes the scene state (nearest bone, transform, limb bones) into the record.
    virtual void CaptureRecord();
    // Called on the twin: links both ways and mirrors this instance.
    virtual void SetFlippedPartner(BodyPartConstructor& main);
    // The index of the creature bone nearest to the part; -1 when the creature has no bones.
    virtual int NearestBoneIndex() const;

    // Farther than the creature's merge threshold from the middle plane; limbs and extremities
    // always are.
    virtual bool IsOffCentre() const;
    // The bone (or, for an index outside the spine, the creature root), the pose relative to the
    // creature, the stretch and the colours of `record`.
    virtual void ApplyRecord(AttachedBodyPart& record);
    // On the main instance: puts the twin at the mirror pose, or, when centred, switches it off
    // (with `align` the main instance moves onto the middle plane).
    virtual void Flip(bool align);
    // Clamps to -1..1; only the axes where `mask` is not 0 change.
    void SetStretch(const engine::Vec3& stretch, const engine::Vec3& mask);
    void SetStretchIndex(StretchAxis axis, bool positive, int index);
    bool CanStretch(StretchAxis axis) const;
    virtual void SetScale(const engine::Vec3& scale, const MinMax& minMaxScale);
    void SetPrimaryOwn(bool own);
    void SetSecondaryOwn(bool own);
    void SetPrimaryColour(const engine::Color& colour, bool makeOwn);
    void SetSecondaryColour(const engine::Color& colour, bool makeOwn);
    void SetShine(float shine, bool makeOwn);
    void SetMetallic(float metallic, bool makeOwn);
    bool IsPrimaryOwn() const { return primaryOwn_; }
    bool IsSecondaryOwn() const { return secondaryOwn_; }
    bool HasPrimaryColour() const { return usesSharedPrimary_ || hasOwnPrimarySlot_; }
    bool HasSecondaryColour() const { return usesSharedSecondary_ || hasOwnSecondarySlot_; }
    bool IsHidden() const;
    engine::Renderer* GetRenderer() const { return renderer_.Get(); }
    engine::SkinnedMeshRenderer* SkinnedRenderer() const;
    const std::shared_ptr<engine::Material>& OwnPrimaryMaterial() const { return ownPrimary_; }
    const std::shared_ptr<engine::Material>& OwnSecondaryMaterial() const { return ownSecondary_; }
    CreatureConstructor* Creature() const { return creature_; }

protected:
    void OnDestroy() override;
    // Puts the shared and own material instances into the renderer's slots.
    void AssignMaterials();
    void SwapMaterial(const std::shared_ptr<engine::Material>& from,
                      const std::shared_ptr<engine::Material>& to);
    void SetStretchWeight(StretchAxis axis, float value);

    CreatureConstructor* creature_ = nullptr;
    engine::Ref<BodyPartConstructor> flipped_;
    AttachedBodyPart* record_ = nullptr;
    bool isFlipped_ = false;
    engine::Ref<engine::Renderer> renderer_;
    std::shared_ptr<engine::Material> ownPrimary_;
    std::shared_ptr<engine::Material> ownSecondary_;
    bool usesSharedPrimary_ = false;
    bool usesSharedSecondary_ = false;
    bool hasOwnPrimarySlot_ = false;
    bool hasOwnSecondarySlot_ = false;
    bool primaryOwn_ = false;
    bool secondaryOwn_ = false;
};

}  // namespace vexmold
