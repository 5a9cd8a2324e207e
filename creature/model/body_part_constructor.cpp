/*
 * Runs one placed body part: its materials, its pose on the creature, its stretch shapes and its
 * mirrored twin. Setup binds the part to a creature and prepares the materials, AttachFromRecord
 * hands the record to the creature and applies it, and the setters then change scene and record
 * together. The twins share one record and one pair of own materials, so a colour written once
 * shows on both. Setup must come before attaching, and the main part's Setup before its twin's.
 */
#include "creature/model/body_part_constructor.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "core/database/database_manager.h"
#include "core/system/system_utility.h"
#include "creature/model/creature_constructor.h"
#include "creature/model/item_databases.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"

namespace vexmold {

namespace {

// Strips the instance suffix as often as it occurs, so a copy of a copy still compares equal to
// the name it started from; trailing spaces go afterwards.
std::string_view BaseName(std::string_view name) {
    const std::string_view suffix = engine::Material::kInstanceSuffix;
    while (name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix)
        name.remove_suffix(suffix.size());
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    return name;
}

// Compares the squared distance over all four channels, without a root, so the threshold is in
// squared units: a difference of 0.1 in one channel counts as 0.01.
bool Differs(const engine::Color& a, const engine::Color& b) {
    const float d = (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b) +
                    (a.a - b.a) * (a.a - b.a);
    return d >= CreatureData::PRESENCE_THRESHOLD;
}

bool HasDirectionalLightOn(const engine::Scene& scene) {
    for (engine::GameObject* root : scene.GetRootGameObjects()) {
        // An inactive root cannot light anything, so its children are not searched.
        if (!root->ActiveInHierarchy()) continue;
        for (engine::Light* light : root->GetComponentsInChildren<engine::Light>()) {
            if (light->IsOn() && light->Type() == engine::LightType::Directional) return true;
        }
    }
    return false;
}

// The sun: a directional light shining in any loaded scene.
bool HasSunLight(engine::Runtime& runtime) {
    // The persistent scene is asked separately from the indexed scenes, and the search ends at the
    // first match.
    engine::SceneManager& scenes = runtime.Scenes();
    if (HasDirectionalLightOn(scenes.PersistentScene())) return true;
    for (int i = 0; i < scenes.SceneCount(); ++i) {
        if (const engine::Scene* scene = scenes.GetSceneAt(i); scene && HasDirectionalLightOn(*scene))
            return true;
    }
    return false;
}

}  // namespace

bool BodyPartConstructor::IsFlipped() const { return isFlipped_; }
void BodyPartConstructor::SetIsFlipped(bool flipped) { isFlipped_ = flipped; }
BodyPartConstructor* BodyPartConstructor::Flipped() const { return flipped_.Get(); }
// Sets this side of the link only; SetFlippedPartner joins both sides.
void BodyPartConstructor::SetFlipped(BodyPartConstructor* partner) { flipped_ = partner; }
AttachedBodyPart* BodyPartConstructor::Record() const { return record_; }

// Null when there is no renderer or it is not a skinned one, which callers must expect.
engine::SkinnedMeshRenderer* BodyPartConstructor::SkinnedRenderer() const {
    return dynamic_cast<engine::SkinnedMeshRenderer*>(renderer_.Get());
}

// The renderer is searched for only while none is held, so later calls return the same one.
engine::Renderer* BodyPartConstructor::FindRenderer() {
    if (!renderer_) renderer_ = GetComponentInChildren<engine::Renderer>(true);
    return renderer_.Get();
}

// Searches anew on each call and replaces lightSource. Setup only reads that field, so the light
// has to be found before Setup if it is to count towards the limit.
engine::Light* BodyPartConstructor::FindLightSource() {
    lightSource = GetComponentInChildren<engine::Light>(true);
    return lightSource.Get();
}

bool BodyPartConstructor::IsActive() const { return GetGameObject()->ActiveInHierarchy(); }

// Only handheld devices depend on the scene's light: without a directional light shining they get
// the unlit shader.
const char* BodyPartConstructor::PartShader() const {
    engine::Runtime& runtime = GetRuntime();
    if (!SystemUtility::IsDeviceType(runtime, engine::DeviceType::Handheld)) return kDesktopShader;
    return HasSunLight(runtime) ? kHandheldLitShader : kHandheldUnlitShader;
}

// Can be run again: the template materials are kept from the first run only, since by a later one
// the renderer's slots hold replaced materials.
void BodyPartConstructor::Setup(CreatureConstructor& creature) {
    creature_ = &creature;
    if (engine::Renderer* renderer = FindRenderer(); renderer && !templateMaterialsKept_) {
        templateMaterials_ = renderer->SharedMaterials();
        templateMaterialsKept_ = true;
    }
    // The twin takes the main part's instances instead of making its own. The main part must have
    // been set up already, otherwise the twin copies empty pointers.
    if (isFlipped_ && Flipped()) {
        ownPrimary_ = Flipped()->ownPrimary_;
        ownSecondary_ = Flipped()->ownSecondary_;
    } else if (creature.bodyPartMaterial) {
        ownPrimary_ = engine::Material::Instantiate(*creature.bodyPartMaterial);
        ownSecondary_ = engine::Material::Instantiate(*creature.bodyPartMaterial);
    } else {
        ownPrimary_ = std::make_shared<engine::Material>(kOwnPrimaryMaterialName);
        ownSecondary_ = std::make_shared<engine::Material>(kOwnSecondaryMaterialName);
    }
    // Needs the creature and both own materials in place, as it puts them into the slots.
    AssignMaterials();
    // A light already in the list is not added twice. With maxLightSources at 2, a third light is
    // still listed but its object is switched off.
    if (engine::Light* light = lightSource.Get()) {
        auto& lights = creature.Lights();
        std::erase_if(lights, [](const auto& entry) { return !entry; });
        if (std::find(lights.begin(), lights.end(), light) == lights.end()) lights.emplace_back(light);
        if (static_cast<int>(lights.size()) > creature.maxLightSources)
            light->GetGameObject()->SetActive(false);
    }
}

// Takes this part's light out of the creature's list, along with entries whose light is gone, so
// that it no longer counts towards the limit. A second call finds nothing left to release.
void BodyPartConstructor::ReleaseResources() {
    if (CreatureConstructor* creature = creature_.Get()) {
        engine::Light* light = lightSource.Get();
        std::erase_if(creature->Lights(), [&](const auto& entry) { return !entry || entry == light; });
    }
    // The twin holds the same two instances; they go once neither holds them.
    ownPrimary_.reset();
    ownSecondary_.reset();
}

// Goes through the renderer's slots and decides for each whether it follows the creature's primary
// or secondary material, belongs to the part's own colours, or is neither. It then fills the slot
// to match and sets the shader. A given name and replacement are applied before that decision.
void BodyPartConstructor::AssignMaterials(std::string_view name,
                                          const std::shared_ptr<engine::Material>& replacement, bool notify) {
    // The four flags are rebuilt on each call. Without a renderer or creature they stay false, and
    // ApplyAppearance then finds no slot to colour.
    usesSharedPrimary_ = usesSharedSecondary_ = hasOwnPrimarySlot_ = hasOwnSecondarySlot_ = false;
    if (notify) OnChangingMaterials.Invoke();
    if (!renderer_ || !creature_) {
        // The closing event is sent on the early return too, so listeners get both events as a
        // pair.
        if (notify) OnChangeMaterials.Invoke();
        return;
    }
    const char* shader = PartShader();
    std::vector<std::shared_ptr<engine::Material>> slots = renderer_->SharedMaterials();
    for (auto& slot : slots) {
        if (!slot) continue;
        std::string_view base = BaseName(slot->Name());
        if (!name.empty() && base == name && replacement) {
            slot = replacement;
            // The slot is classified by the replacement's name from here on, not by the name that
            // was searched for.
            base = BaseName(slot->Name());
        }
        // A slot already holding one of the instances is known by identity: the own instances are
        // copies of the part material and carry its name, not the slot's.
        const bool isOwnPrimary = slot == ownPrimary_, isOwnSecondary = slot == ownSecondary_;
        // An own instance counts as standing in for the creature's material only while primaryOwn_
        // is set. With the flag off, the same instance falls through to the branch for own slots.
        if (slot == creature_->PartPrimaryMaterial() || (isOwnPrimary && primaryOwn_) ||
            (!isOwnPrimary && base == CreatureConstructor::kPartPrimaryMaterialName)) {
            slot = primaryOwn_ ? ownPrimary_ : creature_->PartPrimaryMaterial();
            // Stays true while the own material stands in for the creature's: it tells what the
            // slot follows, not what it holds now.
            usesSharedPrimary_ = true;
        } else if (slot == creature_->PartSecondaryMaterial() || (isOwnSecondary && secondaryOwn_) ||
                   (!isOwnSecondary && base == CreatureConstructor::kPartSecondaryMaterialName)) {
            slot = secondaryOwn_ ? ownSecondary_ : creature_->PartSecondaryMaterial();
            usesSharedSecondary_ = true;
        } else if (isOwnPrimary || base == kOwnPrimaryMaterialName) {
            slot = ownPrimary_;
            hasOwnPrimarySlot_ = true;
        } else if (isOwnSecondary || base == kOwnSecondaryMaterialName) {
            slot = ownSecondary_;
            hasOwnSecondarySlot_ = true;
        }
        // The null test is needed again because the branches above may have put an empty pointer
        // into the slot.
        if (!slot || base == kKeepShaderMaterialName || slot->Shader() == shader) continue;
        // A template's material is shared by every instance of the template (and perhaps by other
        // runtimes): this part changes its own copy.
        const bool ownedHere = slot == creature_->PartPrimaryMaterial() ||
                               slot == creature_->PartSecondaryMaterial() || slot == ownPrimary_ ||
                               slot == ownSecondary_;
        // The creature's two materials and the own pair are changed in place, so every part that
        // uses them gets the new shader.
        if (!ownedHere) slot = engine::Material::Instantiate(*slot);
        slot->SetShader(shader);
    }
    // The slots were edited in a local vector, so nothing reaches the renderer until this call.
    renderer_->SetSharedMaterials(std::move(slots));
    if (notify) OnChangeMaterials.Invoke();
}

// Appends without looking for an existing entry, so a part should register once; Remove takes out
// all its entries.
void BodyPartConstructor::Register() {
    if (creature_) creature_->BodyPartConstructors().emplace_back(this);
}

void BodyPartConstructor::Remove() {
    if (!creature_) return;
    // Entries whose part no longer exists are cleared in the same pass.
    std::erase_if(creature_->BodyPartConstructors(), [&](const auto& part) { return !part || part == this; });
}

// Called on the twin with the main part as argument. Linking has to precede the twin's Setup,
// which looks at isFlipped_ and the partner to share materials.
void BodyPartConstructor::SetFlippedPartner(BodyPartConstructor& main) {
    flipped_ = &main;
    main.flipped_ = this;
    isFlipped_ = true;
    if (model) {
        engine::Vec3 scale = model->LocalScale();
        // A negative x scale mirrors the model itself. The sign is toggled, not set, so a second
        // call would undo the mirroring.
        scale.x = -scale.x;
        model->SetLocalScale(scale);
    }
}

// Passes ownership of the record to the creature, while both twins keep a plain pointer to it.
// Without a record or a creature nothing happens, and the given record is dropped.
void BodyPartConstructor::AttachFromRecord(std::unique_ptr<AttachedBodyPart> record) {
    if (!record || !creature_) return;
    // Moving the unique_ptr later does not move the object it owns, so this reference and the
    // record_ pointers stay valid for as long as the creature keeps the record.
    AttachedBodyPart& held = *record;
    GetGameObject()->SetName(held.GUID);
    record_ = &held;
    if (BodyPartConstructor* twin = Flipped()) {
        twin->GetGameObject()->SetName(held.GUID + kFlippedSuffix);
        twin->record_ = &held;
    }
    creature_->Data().attachedBodyParts.push_back(std::move(record));
    // record_ must be set by now, because SetStretch does nothing without it. Flip follows, since
    // it copies the finished pose to the twin.
    ApplyRecord(held);
    Flip(false);
    // The hide flags count only for a pair standing apart. On the middle plane Flip has already
    // switched the twin off and the main part is left as it is.
    if (IsOffCentre()) {
        GetGameObject()->SetActive(!held.hideMain);
        if (BodyPartConstructor* twin = Flipped()) twin->GetGameObject()->SetActive(!held.hideFlipped);
    }
    OnAttach.Invoke();
}

// Removal is left to the creature, which owns the record; without a creature there is nothing to
// do.
void BodyPartConstructor::Detach() {
    if (CreatureConstructor* creature = creature_.Get()) creature->RemoveBodyPart(*this);
}

// Records the pose relative to the creature, so it still holds when the creature moves. The bone
// index and the twin are not updated here; CaptureRecord and Flip do that.
void BodyPartConstructor::PlaceAt(const engine::Vec3& position, const engine::Quat& rotation) {
    GetTransform()->SetPositionAndRotation(position, rotation);
    if (record_ && creature_)
        record_->serializableTransform = SerializableTransform(*GetTransform(), *creature_->GetTransform());
}

// Uses creature_ unchecked, so the caller must have made sure of it, as AttachFromRecord does.
void BodyPartConstructor::ApplyRecord(AttachedBodyPart& record) {
    engine::Transform& self = *GetTransform();
    engine::Transform& creature = *creature_->GetTransform();
    const int index = record.boneIndex;
    engine::Transform* parent = &creature;
    // An index of -1, one past the last bone or one whose bone is gone leaves the part hanging
    // from the creature itself.
    if (index >= 0 && index < creature_->BoneCount()) {
        if (engine::Transform* bone = creature_->Bones()[static_cast<std::size_t>(index)].Get())
            parent = bone;
    }
    // The parent comes first, because the local scale set below is relative to it.
    self.SetParent(parent, true);
    const SerializableTransform& pose = record.serializableTransform;
    // The recorded position and rotation are in the creature's space, not the bone's. For an
    // unrotated, unscaled creature at (5, 0, 0), a recorded (0, 1, 0) lands at (5, 1, 0) whichever
    // bone is the parent.
    self.SetPositionAndRotation(creature.TransformPoint(pose.position), creature.Rotation() * pose.rotation);
    self.SetLocalScale(pose.scale);
    // A mask of ones takes over all three axes.
    SetStretch(record.stretch, engine::Vec3(1.0f));
    ApplyAppearance(record);
}

void BodyPartConstructor::ApplyAppearance(const AttachedBodyPart& record) {
    // The outcome of the four setters in turn (primary and secondary colour, shine, metallic, each
    // switching to own materials where the creature's differ), worked out first so that each own
    // material and each renderer's slots are written once. A later write of a property replaces
    // an earlier one, as it would on the material.
    struct Side {
        bool own;
        bool shared;
        // True when a slot belongs to the part's own colour from the start; such a side needs no
        // switching to be coloured.
        bool ownSlot;
        engine::Material* material;
        engine::Color bodyColour;
        bool switching = false;
        // An empty value leaves that property of the own material untouched.
        std::optional<engine::Color> colour;
        std::optional<float> shine;
        std::optional<float> metallic;
    };
    const CreatureData& body = creature_->Data();
    // Index 0 is primary and 1 is secondary, matching the colour arrays below.
    Side sides[2] = {
        {primaryOwn_, usesSharedPrimary_, hasOwnPrimarySlot_, ownPrimary_.get(), body.primaryColour},
        {secondaryOwn_, usesSharedSecondary_, hasOwnSecondarySlot_, ownSecondary_.get(),
         body.secondaryColour},
    };
    // Switching to own starts the own material from the creature's look.
    auto makeOwn = [&](Side& side) {
        // Does nothing for a side that is already own, already switching or without a material, so
        // values gathered earlier are not reset by a second call.
        if (side.own || side.switching || !side.material) return;
        side.switching = true;
        side.colour = side.bodyColour;
        side.shine = body.shine;
        side.metallic = body.metallic;
    };
    // Counts the values taken from the record, so that listeners hear OnColour once for each, as
    // they would from the separate setters.
    int colourEvents = 0;

    const engine::Color* colours[2] = {&record.primaryColour, &record.secondaryColour};
    bool colourStored[2] = {false, false};
    for (int i = 0; i < 2; ++i) {
        Side& side = sides[i];
        const engine::Color& colour = *colours[i];
        // Alpha alone decides: a colour with alpha 0 counts as not set even if its other channels
        // are not 0.
        if (colour.a == 0.0f) continue;
        // A recorded colour close to the creature's does not cause a switch, so the part goes on
        // following the creature's shared material.
        if (Differs(colour, side.bodyColour) && side.shared && !side.ownSlot) makeOwn(side);
        // A side with no slot to show the colour neither writes nor records it.
        if (!(side.shared || side.ownSlot) || !side.material) continue;
        side.colour = colour;
        colourStored[i] = true;
        ++colourEvents;
    }
    // Handles shine and metallic alike through a pointer to the member, and returns whether the
    // record held a value.
    auto value = [&](float recorded, float bodyValue, std::optional<float> Side::*property) {
        if (recorded == AttachedBodyPart::UNSET_MATERIAL_VALUE) return false;
        for (Side& side : sides) {
            if (recorded != bodyValue && side.shared && !side.ownSlot) makeOwn(side);
        }
        // Must follow the switching loop: makeOwn fills in the creature's values, which the
        // recorded one then replaces. With recorded shine 0.8 and metallic unset, a switching side
        // ends with shine 0.8 and the creature's metallic.
        for (Side& side : sides) {
            if (side.material) side.*property = recorded;
        }
        ++colourEvents;
        return true;
    };
    const bool shineStored = value(record.shine, body.shine, &Side::shine);
    const bool metallicStored = value(record.metallic, body.metallic, &Side::metallic);

    if (sides[0].switching || sides[1].switching) {
        const auto& sharedPrimary = creature_->PartPrimaryMaterial();
        const auto& sharedSecondary = creature_->PartSecondaryMaterial();
        // Both twins have to switch together, because they share the own materials and the record.
        // An instance without a renderer still gets its flags.
        for (BodyPartConstructor* instance : {this, Flipped()}) {
            if (!instance) continue;
            if (sides[0].switching) instance->primaryOwn_ = true;
            if (sides[1].switching) instance->secondaryOwn_ = true;
            if (!instance->renderer_) continue;
            std::vector<std::shared_ptr<engine::Material>> slots = instance->renderer_->SharedMaterials();
            for (auto& slot : slots) {
                // Only slots that hold the creature's material are exchanged; other slots keep
                // what they have.
                if (sides[0].switching && slot == sharedPrimary)
                    slot = ownPrimary_;
                else if (sides[1].switching && slot == sharedSecondary)
                    slot = ownSecondary_;
            }
            instance->renderer_->SetSharedMaterials(std::move(slots));
        }
    }
    // One write per material is enough for both twins, as they hold the same instances.
    for (const Side& side : sides) {
        if (!side.material) continue;
        if (side.colour) side.material->SetColor(CreatureConstructor::kPartColourProperty, *side.colour);
        if (side.shine) side.material->SetFloat(CreatureConstructor::kShineProperty, *side.shine);
        if (side.metallic) side.material->SetFloat(CreatureConstructor::kMetallicProperty, *side.metallic);
    }
    // Only values actually taken over are stored, so unset fields stay unset and the part keeps
    // following the creature there.
    if (record_) {
        if (colourStored[0]) record_->primaryColour = record.primaryColour;
        if (colourStored[1]) record_->secondaryColour = record.secondaryColour;
        if (shineStored) record_->shine = record.shine;
        if (metallicStored) record_->metallic = record.metallic;
    }
    for (int i = 0; i < colourEvents; ++i) OnColour.Invoke();
}

// The counterpart of ApplyRecord: stores the nearest bone and the current pose. As the pose is
// relative to the creature, a change of bone does not shift the part when the record is applied
// again.
void BodyPartConstructor::CaptureRecord() {
    if (!record_ || !creature_) return;
    record_->boneIndex = NearestBoneIndex();
    record_->serializableTransform = SerializableTransform(*GetTransform(), *creature_->GetTransform());
}

// Compares squared distances, which order the same as real ones. On a tie the lower index wins,
// and with no live bone the result is -1, the record's value for hanging from no bone.
int BodyPartConstructor::NearestBoneIndex() const {
    if (!creature_) return -1;
    const engine::Vec3 position = GetTransform()->Position();
    int nearest = -1;
    float best = 0.0f;
    const auto& bones = creature_->Bones();
    for (std::size_t i = 0; i < bones.size(); ++i) {
        if (!bones[i]) continue;
        const engine::Vec3 d = bones[i]->Position() - position;
        const float distance = glm::dot(d, d);
        if (nearest < 0 || distance < best) {
            nearest = static_cast<int>(i);
            best = distance;
        }
    }
    return nearest;
}

bool BodyPartConstructor::IsOffCentre() const {
    if (!creature_) return false;
    const engine::Vec3 local = creature_->GetTransform()->InverseTransformPoint(GetTransform()->Position());
    // Measured in the creature's own space, so its position and heading do not matter. A part
    // exactly at the threshold counts as centred.
    return std::fabs(local.x) > creature_->mergeThreshold;
}

bool BodyPartConstructor::IsHidden() const {
    if (!record_) return false;
    // The twins share one record, and each reads its own flag from it.
    return isFlipped_ ? record_->hideFlipped : record_->hideMain;
}

// Brings the twin into line with the main part: mirrored when the part is off centre, switched off
// when it is on the middle plane. Runs only from the main part, so a twin can never overwrite its
// original.
void BodyPartConstructor::Flip(bool align) {
    BodyPartConstructor* twin = Flipped();
    if (!twin || !creature_ || isFlipped_) return;
    engine::Transform& self = *GetTransform();
    engine::Transform& creature = *creature_->GetTransform();
    engine::Transform& other = *twin->GetTransform();
    // The twin needs the same parent before the local scale is copied, or equal numbers would give
    // different sizes.
    other.SetParent(self.Parent(), true);
    const engine::Vec3 p = creature.InverseTransformPoint(self.Position());
    const engine::Quat r = glm::inverse(creature.Rotation()) * self.Rotation();
    other.SetLocalScale(self.LocalScale());
    if (IsOffCentre()) {
        twin->GetGameObject()->SetActive(GetGameObject()->ActiveSelf() && !twin->IsHidden());
        // The mirror through the middle plane keeps x and w and negates y and z.
        const engine::Quat mirrored(r.w, r.x, -r.y, -r.z);
        // A part at (0.3, 1, 2) puts its twin at (-0.3, 1, 2). A turn of 30 degrees about y
        // becomes -30, while a turn about x stays the same.
        other.SetPositionAndRotation(creature.TransformPoint({-p.x, p.y, p.z}),
                                     creature.Rotation() * mirrored);
        return;
    }
    twin->GetGameObject()->SetActive(false);
    if (align) {
        // Drops the sideways part of the heading so the part looks along the middle plane: (0.6,
        // 0, 0.8) becomes (0, 0, 0.8) and then (0, 0, 1). A part facing straight sideways has
        // nothing left to normalise and keeps its rotation.
        engine::Vec3 forward = r * engine::axis::Forward;
        forward.x = 0.0f;
        const engine::Quat turned = glm::length(forward) > 1e-6f
                                        ? engine::LookRotation(glm::normalize(forward), r * engine::axis::Up)
                                        : r;
        // Moves the part onto the plane by setting x to 0. The record is not written here, so the
        // new pose is stored only once CaptureRecord or another recording method runs.
        self.SetPositionAndRotation(creature.TransformPoint({0.0f, p.y, p.z}), creature.Rotation() * turned);
    }
}

void BodyPartConstructor::SetStretchIndex(StretchAxis axis, bool positive, int index) {
    StretchIndices& entry = stretchMap[axis];
    (positive ? entry.positive : entry.negative) = index;
}

// An axis can stretch only when both directions have a shape, so SetStretchIndex has to be called
// for each of them.
bool BodyPartConstructor::CanStretch(StretchAxis axis) const {
    const auto found = stretchMap.find(axis);
    return found != stretchMap.end() && found->second.negative >= 0 && found->second.positive >= 0;
}

// A nonzero mask component selects an axis, and the others keep their recorded value. Stretch (2,
// -0.5, 0) with mask (1, 0, 0) sets x to 1, the clamped value, and leaves y and z alone.
void BodyPartConstructor::SetStretch(const engine::Vec3& stretch, const engine::Vec3& mask) {
    if (!record_) return;
    engine::Vec3 value = record_->stretch;
    for (int c = 0; c < 3; ++c) {
        if (mask[c] != 0.0f) value[c] = std::clamp(stretch[c], -1.0f, 1.0f);
    }
    // The value is recorded even for an axis without shapes; only the blend weights below depend
    // on CanStretch.
    record_->stretch = value;
    for (int c = 0; c < 3; ++c) {
        const auto axis = static_cast<StretchAxis>(c);
        if (!CanStretch(axis)) continue;
        SetStretchWeight(axis, value[c]);
        if (BodyPartConstructor* twin = Flipped()) twin->SetStretchWeight(axis, value[c]);
    }
    OnStretch.Invoke();
}

// A value of -0.5 gives the negative shape weight 50 and the positive one 0. Both are written each
// time, so the opposite shape is cleared when the sign changes, and 0 clears both.
void BodyPartConstructor::SetStretchWeight(StretchAxis axis, float value) {
    engine::SkinnedMeshRenderer* skinned = SkinnedRenderer();
    const auto found = stretchMap.find(axis);
    if (!skinned || found == stretchMap.end()) return;
    const float weight = std::fabs(value) * 100.0f;
    skinned->SetBlendShapeWeight(found->second.negative, value < 0.0f ? weight : 0.0f);
    skinned->SetBlendShapeWeight(found->second.positive, value > 0.0f ? weight : 0.0f);
}

// Each component is clamped on its own, so a scale that is out of range on one axis can change its
// proportions. The twin gets the same clamped scale and the shared record is updated once.
void BodyPartConstructor::SetScale(const engine::Vec3& scale, const MinMax& minMaxScale) {
    const engine::Vec3 clamped =
        glm::clamp(scale, engine::Vec3(minMaxScale.min), engine::Vec3(minMaxScale.max));
    GetTransform()->SetLocalScale(clamped);
    if (BodyPartConstructor* twin = Flipped()) twin->GetTransform()->SetLocalScale(clamped);
    if (record_ && creature_)
        record_->serializableTransform = SerializableTransform(*GetTransform(), *creature_->GetTransform());
}

// Matches by identity, not by name, and replaces every slot that holds the material.
void BodyPartConstructor::SwapMaterial(const std::shared_ptr<engine::Material>& from,
                                       const std::shared_ptr<engine::Material>& to) {
    if (!renderer_) return;
    std::vector<std::shared_ptr<engine::Material>> slots = renderer_->SharedMaterials();
    for (auto& slot : slots) {
        if (slot == from) slot = to;
    }
    renderer_->SetSharedMaterials(std::move(slots));
}

// Switches both twins between the creature's primary material and the part's own one. Asking for
// the current state returns early, which keeps a repeated call from resetting colours already
// chosen.
void BodyPartConstructor::SetPrimaryOwn(bool own) {
    if (own == primaryOwn_ || !creature_ || !ownPrimary_) return;
    for (BodyPartConstructor* instance : {this, Flipped()}) {
        if (!instance) continue;
        instance->primaryOwn_ = own;
        if (own)
            instance->SwapMaterial(creature_->PartPrimaryMaterial(), ownPrimary_);
        else
            instance->SwapMaterial(ownPrimary_, creature_->PartPrimaryMaterial());
    }
    const CreatureData& body = creature_->Data();
    // The own material starts with the creature's look, so the switch itself is not visible until
    // a setter changes something.
    if (own) {
        ownPrimary_->SetColor(CreatureConstructor::kPartColourProperty, body.primaryColour);
        ownPrimary_->SetFloat(CreatureConstructor::kShineProperty, body.shine);
        ownPrimary_->SetFloat(CreatureConstructor::kMetallicProperty, body.metallic);
    } else if (record_) {
        record_->primaryColour = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
        record_->shine = AttachedBodyPart::UNSET_MATERIAL_VALUE;
        record_->metallic = AttachedBodyPart::UNSET_MATERIAL_VALUE;
    }
}

// The secondary counterpart of SetPrimaryOwn. The record has only one shine and one metallic value
// for both sides, so either method clears them when switching back.
void BodyPartConstructor::SetSecondaryOwn(bool own) {
    if (own == secondaryOwn_ || !creature_ || !ownSecondary_) return;
    for (BodyPartConstructor* instance : {this, Flipped()}) {
        if (!instance) continue;
        instance->secondaryOwn_ = own;
        if (own)
            instance->SwapMaterial(creature_->PartSecondaryMaterial(), ownSecondary_);
        else
            instance->SwapMaterial(ownSecondary_, creature_->PartSecondaryMaterial());
    }
    const CreatureData& body = creature_->Data();
    if (own) {
        ownSecondary_->SetColor(CreatureConstructor::kPartColourProperty, body.secondaryColour);
        ownSecondary_->SetFloat(CreatureConstructor::kShineProperty, body.shine);
        ownSecondary_->SetFloat(CreatureConstructor::kMetallicProperty, body.metallic);
    } else if (record_) {
        record_->secondaryColour = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
        record_->shine = AttachedBodyPart::UNSET_MATERIAL_VALUE;
        record_->metallic = AttachedBodyPart::UNSET_MATERIAL_VALUE;
    }
}

void BodyPartConstructor::SetPrimaryColour(const engine::Color& colour, bool makeOwn) {
    // The switch must come before the colour is written, because SetPrimaryOwn fills the own
    // material with the creature's colour.
    if (makeOwn && usesSharedPrimary_ && !primaryOwn_ && !hasOwnPrimarySlot_) SetPrimaryOwn(true);
    if (!HasPrimaryColour() || !ownPrimary_) return;
    ownPrimary_->SetColor(CreatureConstructor::kPartColourProperty, colour);
    if (record_) record_->primaryColour = colour;
    OnColour.Invoke();
}

void BodyPartConstructor::SetSecondaryColour(const engine::Color& colour, bool makeOwn) {
    // As with the primary colour, switching first keeps the new colour from being overwritten.
    if (makeOwn && usesSharedSecondary_ && !secondaryOwn_ && !hasOwnSecondarySlot_) SetSecondaryOwn(true);
    if (!HasSecondaryColour() || !ownSecondary_) return;
    ownSecondary_->SetColor(CreatureConstructor::kPartColourProperty, colour);
    if (record_) record_->secondaryColour = colour;
    OnColour.Invoke();
}

// Shine is one value for the whole part, so it goes to both own materials, whether or not a slot
// shows them, and into the record once.
void BodyPartConstructor::SetShine(float shine, bool makeOwn) {
    if (makeOwn) {
        if (usesSharedPrimary_ && !hasOwnPrimarySlot_) SetPrimaryOwn(true);
        if (usesSharedSecondary_ && !hasOwnSecondarySlot_) SetSecondaryOwn(true);
    }
    if (ownPrimary_) ownPrimary_->SetFloat(CreatureConstructor::kShineProperty, shine);
    if (ownSecondary_) ownSecondary_->SetFloat(CreatureConstructor::kShineProperty, shine);
    if (record_) record_->shine = shine;
    OnColour.Invoke();
}

// Follows the same path as SetShine. A side that switches here also takes the creature's colour
// and shine, so only the metallic value differs afterwards.
void BodyPartConstructor::SetMetallic(float metallic, bool makeOwn) {
    if (makeOwn) {
        if (usesSharedPrimary_ && !hasOwnPrimarySlot_) SetPrimaryOwn(true);
        if (usesSharedSecondary_ && !hasOwnSecondarySlot_) SetSecondaryOwn(true);
    }
    if (ownPrimary_) ownPrimary_->SetFloat(CreatureConstructor::kMetallicProperty, metallic);
    if (ownSecondary_) ownSecondary_->SetFloat(CreatureConstructor::kMetallicProperty, metallic);
    if (record_) record_->metallic = metallic;
    OnColour.Invoke();
}

// A part standing in for the creature's colour simply returns to it. Only a part with its own
// primary slot goes on to pick a default colour.
void BodyPartConstructor::ResetPrimaryColour() {
    if (primaryOwn_) SetPrimaryOwn(false);
    if (!hasOwnPrimarySlot_ || !creature_) return;
    // Falls back to looking the item up by the recorded id when the part holds none; if that finds
    // nothing either, the creature's colour is used.
    std::shared_ptr<BodyPart> item = bodyPart;
    if (!item && record_)
        item = DatabaseManager::Of(GetRuntime())
                   .GetDatabaseEntry<BodyPart>(item_databases::kBodyParts, record_->bodyPartID);
    const engine::Color fallback = creature_->Data().primaryColour;
    const engine::Color colour =
        item && item->defaultColours.primary.a != 0.0f ? item->defaultColours.primary : fallback;
    // The slot is already the part's own, so there is nothing to switch.
    SetPrimaryColour(colour, false);
}

// The creature's light list and the shared materials must not outlive the part's use of them.
void BodyPartConstructor::OnDestroy() { ReleaseResources(); }

}  // namespace vexmold
