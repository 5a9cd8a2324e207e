// The component on each scene instance of an attached part (the main one and its mirrored twin):
// pairing and mirroring, parenting to the nearest bone, applying and capturing the record, shared
// or own colours, stretch shapes. Limbs and extremities derive from it.
#pragma once

#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "core/records/min_max.h"
#include "creature/model/attached_body_part.h"
#include "creature/model/body_part.h"
#include "engine/event/event.h"
#include "engine/math/color.h"
#include "engine/math/math.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Light;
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
    // A template slot named so keeps its shader; every other slot gets the part shader of the device.
    static constexpr const char* kKeepShaderMaterialName = "KeepShader";
    // Handheld devices draw parts lit only when the scene has a sun; other devices use their own.
    static constexpr const char* kHandheldLitShader = "Creature/Part Lit (Handheld)";
    static constexpr const char* kHandheldUnlitShader = "Creature/Part Unlit (Handheld)";
    static constexpr const char* kDesktopShader = "Creature/Part";

    // Set on the part template: the item this part is made from.
    std::shared_ptr<BodyPart> bodyPart;
    // The visible model; the twin mirrors it by a negative x scale.
    engine::Ref<engine::Transform> model;
    // Optional; the creature keeps at most its maxLightSources part lights on.
    engine::Ref<engine::Light> lightSource;
    std::map<StretchAxis, StretchIndices> stretchMap;

    engine::Event<> OnAttach;
    engine::Event<> OnStretch;
    engine::Event<> OnColour;
    // Around AssignMaterials when it is asked to notify: before any slot changes, after all have.
    engine::Event<> OnChangingMaterials;
    engine::Event<> OnChangeMaterials;

    // True on the mirrored twin.
    virtual bool IsFlipped() const;
    virtual void SetIsFlipped(bool flipped);
    // The other instance of the pair.
    virtual BodyPartConstructor* Flipped() const;
    virtual void SetFlipped(BodyPartConstructor* partner);

    // The first renderer under the part, also an inactive one.
    virtual engine::Renderer* FindRenderer();
    // The first light under the part becomes its light source (none: none).
    engine::Light* FindLightSource();
    // Ties the instance to its creature (materials, lights).
    virtual void Setup(CreatureConstructor& creature);
    // Takes the light out of the creature's list and lets go of the own material instances.
    virtual void ReleaseResources();
    // Joins / leaves the creature's part lists.
    virtual void Register();
    virtual void Remove();
    // Applies the record and puts it into the creature's data, which owns it from then on.
    virtual void AttachFromRecord(std::unique_ptr<AttachedBodyPart> record);
    // Asks the creature to remove this part and its twin.
    virtual void Detach();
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
    // Sets the world pose and records it relative to the creature.
    void PlaceAt(const engine::Vec3& position, const engine::Quat& rotation);
    // Clamps to -1..1; only the axes where `mask` is not 0 change.
    void SetStretch(const engine::Vec3& stretch, const engine::Vec3& mask);
    void SetStretchIndex(StretchAxis axis, bool positive, int index);
    bool CanStretch(StretchAxis axis) const;
    bool CanStretchX() const { return CanStretch(StretchAxis::X); }
    bool CanStretchY() const { return CanStretch(StretchAxis::Y); }
    bool CanStretchZ() const { return CanStretch(StretchAxis::Z); }
    virtual void SetScale(const engine::Vec3& scale, const MinMax& minMaxScale);
    void SetPrimaryOwn(bool own);
    void SetSecondaryOwn(bool own);
    void SetPrimaryColour(const engine::Color& colour, bool makeOwn);
    void SetSecondaryColour(const engine::Color& colour, bool makeOwn);
    void SetShine(float shine, bool makeOwn);
    void SetMetallic(float metallic, bool makeOwn);
    // Back to the shared material when switched to own; an own-primary slot gets the item's
    // default primary colour, or the creature's when that default is fully transparent.
    void ResetPrimaryColour();
    bool IsPrimaryOwn() const { return primaryOwn_; }
    bool IsSecondaryOwn() const { return secondaryOwn_; }
    bool HasPrimaryColour() const { return usesSharedPrimary_ || hasOwnPrimarySlot_; }
    bool HasSecondaryColour() const { return usesSharedSecondary_ || hasOwnSecondarySlot_; }
    bool CanMakePrimaryOwn() const { return !primaryOwn_ && usesSharedPrimary_ && !hasOwnPrimarySlot_; }
    bool CanMakeSecondaryOwn() const {
        return !secondaryOwn_ && usesSharedSecondary_ && !hasOwnSecondarySlot_;
    }
    // The instance's object is active in the hierarchy.
    bool IsActive() const;
    bool IsHidden() const;
    engine::Renderer* GetRenderer() const { return renderer_.Get(); }
    engine::SkinnedMeshRenderer* SkinnedRenderer() const;
    const std::shared_ptr<engine::Material>& OwnPrimaryMaterial() const { return ownPrimary_; }
    const std::shared_ptr<engine::Material>& OwnSecondaryMaterial() const { return ownSecondary_; }
    CreatureConstructor* Creature() const { return creature_.Get(); }
    // The renderer's materials as the template gave them, before any were assigned.
    const std::vector<std::shared_ptr<engine::Material>>& TemplateMaterials() const {
        return templateMaterials_;
    }

    // Puts the shared and own material instances into the renderer's slots and gives every slot
    // but the one that keeps its shader the part shader of the device. A slot whose base name is
    // `name` first takes `replacement` (when given).
    void AssignMaterials(std::string_view name = {},
                         const std::shared_ptr<engine::Material>& replacement = nullptr, bool notify = true);
    // The part shader for this device and scene.
    const char* PartShader() const;

protected:
    void OnDestroy() override;
    void SwapMaterial(const std::shared_ptr<engine::Material>& from,
                      const std::shared_ptr<engine::Material>& to);
    void SetStretchWeight(StretchAxis axis, float value);
    // The record's colours, shine and metallic as the part's setters would leave them, with each
    // own material and each renderer written once; one colour event per setter that would have
    // raised one.
    void ApplyAppearance(const AttachedBodyPart& record);

    engine::Ref<CreatureConstructor> creature_;
    engine::Ref<BodyPartConstructor> flipped_;
    AttachedBodyPart* record_ = nullptr;
    bool isFlipped_ = false;
    engine::Ref<engine::Renderer> renderer_;
    std::shared_ptr<engine::Material> ownPrimary_;
    std::shared_ptr<engine::Material> ownSecondary_;
    std::vector<std::shared_ptr<engine::Material>> templateMaterials_;
    bool templateMaterialsKept_ = false;
    bool usesSharedPrimary_ = false;
    bool usesSharedSecondary_ = false;
    bool hasOwnPrimarySlot_ = false;
    bool hasOwnSecondarySlot_ = false;
    bool primaryOwn_ = false;
    bool secondaryOwn_ = false;
};

}  // namespace vexmold
