// Turns a creature record into a visible, skinned creature and keeps the two in step while it is
// edited: the bone objects, one tube mesh with a bulge shape per bone, the body materials, the
// attached part instances, statistics and dimensions. Every change is announced by an event.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/min_max.h"
#include "creature/model/body_part.h"
#include "creature/model/creature_data.h"
#include "creature/model/creature_dimensions.h"
#include "creature/model/creature_quality.h"
#include "creature/model/creature_statistics.h"
#include "creature/model/validated_creature_data.h"
#include "engine/event/event.h"
#include "engine/math/color.h"
#include "engine/math/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/prefab.h"

namespace engine {
class Light;
class Rigidbody;
class SkinnedMeshRenderer;
}  // namespace engine

namespace vexmold {

class BodyPartConstructor;

class CreatureConstructor : public engine::Behaviour {
public:
    static constexpr const char* kBoneNamePrefix = "Bone ";
    static constexpr const char* kBulgeShapePrefix = "Bulge ";
    static constexpr const char* kBodyMeshName = "Body";
    static constexpr const char* kBakeMeshName = "Body (Baked)";
    static constexpr const char* kConstructStopwatch = "Construct creature";
    // The two shared part materials; part templates name their slots after them.
    static constexpr const char* kPartPrimaryMaterialName = "BodyPrimary";
    static constexpr const char* kPartSecondaryMaterialName = "BodySecondary";
    // Material properties.
    static constexpr const char* kPrimaryColourProperty = "primaryColour";
    static constexpr const char* kSecondaryColourProperty = "secondaryColour";
    static constexpr const char* kPatternProperty = "pattern";
    static constexpr const char* kPartColourProperty = "colour";
    static constexpr const char* kShineProperty = "shine";
    static constexpr const char* kMetallicProperty = "metallic";
    // The body's UVs live in the eighth channel; the first holds a copy while it is textured.
    static constexpr int kStoredUvChannel = 7;

    // Settings, configured on the creature template.
    std::shared_ptr<engine::Material> bodyMaterial;
    std::shared_ptr<engine::Material> bodyPartMaterial;
    // The body object: carries the renderer's bind space; its position is the body's weighted centre.
    engine::Ref<engine::Transform> body;
    // The object holding the skinned mesh renderer.
    engine::Ref<engine::Transform> model;
    // The parent of the bone objects.
    engine::Ref<engine::Transform> root;
    float maxHeight = 2.0f;
    float maxRadius = 1.25f;
    int maxComplexity = 50;
    // A part closer than this to the middle plane (local x) counts as centred.
    float mergeThreshold = 0.04f;
    // None: the default quality.
    std::shared_ptr<const CreatureQuality> boneSettings;
    MinMax minMaxBones{2.0f, 20.0f};
    float density = 500.0f;
    int maxLightSources = 3;
    MinMax minMaxBodySpeed{-1.0f, 0.0f};
    MinMax minMaxBodyHealth{0.0f, 250.0f};
    MinMax minMaxBodyWeight{10.0f, 1000.0f};

    // Events, raised after the change unless named otherwise.
    engine::Event<> OnClear;  // before anything is removed
    engine::Event<> OnConstructBody;
    engine::Event<> OnFlip;
    engine::Event<int> OnConstructBone;
    engine::Event<int> OnAddBone;
    engine::Event<int> OnRemovingBone;  // before anything is removed
    engine::Event<int> OnRemoveBone;
    engine::Event<int, float> OnSetWeight;
    engine::Event<int, float> OnAddWeight;
    engine::Event<int, float> OnRemoveWeight;
    engine::Event<engine::GameObject*, engine::GameObject*> OnConstructBodyPart;  // main, mirrored
    engine::Event<const std::shared_ptr<BodyPart>&> OnAddBodyPart;
    engine::Event<const std::shared_ptr<BodyPart>&> OnRemoveBodyPart;
    engine::Event<const engine::Color&> OnSetPrimaryColour;
    engine::Event<const engine::Color&> OnSetSecondaryColour;
    engine::Event<const std::string&> OnSetPattern;
    engine::Event<const engine::Vec2&> OnSetTiling;
    engine::Event<const engine::Vec2&> OnSetOffset;
    engine::Event<float> OnSetShine;
    engine::Event<float> OnSetMetallic;

    // When set and returning a template, AddBodyPart makes that instead of the item's own.
    std::function<std::shared_ptr<const engine::Prefab>(const BodyPart&)> BodyPartTemplateOverride;

    CreatureConstructor() = default;

    // Once per component: finds the rigid body and the renderer, makes the material instances
    // and the two meshes. Every operation below runs it first.
    void SetupRenderer();
    bool IsSetUp() const { return setUp_; }

    // Builds `data` into this (normally cleared) constructor: bones, one mesh build, the body's
    // colours and pattern, then the parts with extremities after their limbs. With `timed` the
    // call is measured by a named stopwatch. For records the running code made itself.
    void Construct(const CreatureData& data, bool timed = false);
    // The same for a record from outside (a file, a text, a peer, a preset): only one that
    // CreatureValidator::Admit let through.
    void Construct(const ValidatedCreatureData& record, bool timed = false);

    // Bones. An index outside the spine is refused with an error and changes nothing.
    void AddBone(int index, const engine::Vec3& position, const engine::Quat& rotation, float weight,
                 bool rebuild);
    void RemoveBone(int index, bool rebuild);
    // One bone spacing beyond the first / last bone, at 0.75 of its weight, rebuilding.
    void AddBoneAtStart();
    void AddBoneAtEnd();
    void RemoveBoneAtStart();
    void RemoveBoneAtEnd();

    // Bone weights (the bulge of the body around a bone), always within 0..100.
    float GetBoneWeight(int index) const;
    void SetBoneWeight(int index, float weight);
    // Adds `amount` to bone `index` and spreads half of it to each side, halving at every
    // step: direction 0 spreads both ways, -1 only towards the back, +1 only towards the head.
    void AddBoneWeight(int index, float amount, int direction = 0);
    // Takes `amount` from bone `index` and half of it from each direct neighbour.
    void RemoveBoneWeight(int index, float amount);

    // Parts: the main instance, or null when the item or its template is missing.
    BodyPartConstructor* AddBodyPart(std::string_view bodyPartId);
    // Either instance of the pair may be given; both go.
    void RemoveBodyPart(BodyPartConstructor& part);

    void SetName(std::string name);
    void SetPrimaryColour(const engine::Color& colour);
    void SetSecondaryColour(const engine::Color& colour);
    // No pattern texture when the pattern database has no such pattern.
    void SetPattern(std::string patternId);
    void SetTiling(const engine::Vec2& tiling);
    void SetOffset(const engine::Vec2& offset);
    void SetShine(float shine);
    void SetMetallic(float metallic);

    // Removes every part and bone and resets the record, statistics and dimensions.
    void Clear();
    // Turns the spine 180 degrees about the body's vertical axis.
    void Flip();
    // Rebuilds the tube, its skinning and bulge shapes from the record; no bones: a cleared mesh.
    void BuildBodyMesh();
    // Puts the body's pivot at the weighted centre of the bones; the bones keep their world poses.
    void RecentreBody();
    // The mesh's bounds become the renderer's local bounds; then the dimensions follow.
    void UpdateBounds(engine::Mesh& mesh);
    void UpdateDimensions();
    // The body's share of the statistics, and the rigid body's mass.
    void UpdateBodyStatistics();
    // Without legs: rests the body's lowest point on the creature's origin.
    void PlaceBodyOnGround();
    // Moves the creature (by a rigid-body teleport) under the body's horizontal position.
    void AlignRootToBody();
    // Writes the bone poses and weights, and every part's record, back into the record.
    void CaptureData();
    bool IsTextured() const { return textured_; }
    void SetTextured(bool textured);

    // Parts leave the bones (keeping their world poses) and come back to the nearest bone.
    void DetachBodyParts();
    void ReattachBodyParts();

    // State.
    const CreatureData& Data() const { return data_; }
    CreatureData& Data() { return data_; }
    const CreatureStatistics& Statistics() const { return statistics_; }
    CreatureStatistics& Statistics() { return statistics_; }
    const CreatureDimensions& Dimensions() const { return dimensions_; }
    const CreatureQuality& Quality() const;
    const std::vector<engine::Ref<engine::Transform>>& Bones() const { return bones_; }
    int BoneCount() const { return static_cast<int>(bones_.size()); }
    // The part lists; part instances add and remove themselves (Register / Remove).
    std::vector<engine::Ref<BodyPartConstructor>>& BodyPartConstructors() { return bodyParts_; }
    std::vector<engine::Ref<BodyPartConstructor>>& LimbConstructors() { return limbs_; }
    std::vector<engine::Ref<BodyPartConstructor>>& LegConstructors() { return legs_; }
    std::vector<engine::Ref<engine::Light>>& Lights() { return lights_; }
    bool HasLegs() const;
    engine::SkinnedMeshRenderer* GetSkinnedMeshRenderer() const;
    engine::Rigidbody* GetRigidbody() const;
    const std::shared_ptr<engine::Mesh>& BodyMesh() const { return bodyMesh_; }
    // The posed body as last baked (bounds, colliders, photos).
    const std::shared_ptr<engine::Mesh>& BakedMesh() const { return bakeMesh_; }
    const std::shared_ptr<engine::Material>& BodyMaterial() const { return bodyMaterialInstance_; }
    const std::shared_ptr<engine::Material>& PartPrimaryMaterial() const { return partPrimaryMaterial_; }
    const std::shared_ptr<engine::Material>& PartSecondaryMaterial() const { return partSecondaryMaterial_; }

protected:
    void OnDestroy() override;

private:
    bool IsBoneIndex(int index, const char* operation) const;
    void AddBoneBeside(bool atStart);
    void PlaceBonesFromData();
    // The record's colours, pattern, shine and metallic: each material written in one go, then
    // the events of the setters that would have written them one property at a time.
    void ApplyAppearance(const CreatureData& look);
    void FinishBodyMesh();
    void ApplyToMaterials(const char* property, float value);
    static void Prune(std::vector<engine::Ref<BodyPartConstructor>>& list);

    CreatureData data_;
    CreatureStatistics statistics_;
    CreatureDimensions dimensions_;
    engine::Ref<engine::Rigidbody> rigidbody_;
    engine::Ref<engine::SkinnedMeshRenderer> renderer_;
    std::shared_ptr<engine::Mesh> bodyMesh_;
    std::shared_ptr<engine::Mesh> bakeMesh_;
    std::shared_ptr<engine::Material> bodyMaterialInstance_;
    std::shared_ptr<engine::Material> partPrimaryMaterial_;
    std::shared_ptr<engine::Material> partSecondaryMaterial_;
    std::vector<engine::Ref<engine::Transform>> bones_;
    std::vector<engine::Ref<BodyPartConstructor>> bodyParts_;
    std::vector<engine::Ref<BodyPartConstructor>> limbs_;
    std::vector<engine::Ref<BodyPartConstructor>> legs_;
    std::vector<engine::Ref<engine::Light>> lights_;
    bool textured_ = false;
    bool setUp_ = false;
};

}  // namespace vexmold
