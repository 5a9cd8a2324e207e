/*
 * Keeps limbs, and the hands or feet on their tips, in step with their saved records and with
 * their mirrored twins. Bone poses are stored in the creature's space, so applying a record
 * converts them to world space and capturing converts them back. A limb and its extremity point at
 * each other, and attaching or detaching updates both ends for both sides of the body. An
 * extremity finds its limb through the creature's limb list, so limbs must be registered and have
 * their records before an extremity's record is applied. Feet additionally set the height of the
 * last leg bone.
 */
#include "creature/model/limb_constructor.h"

#include <algorithm>
#include <cmath>

#include "creature/model/creature_constructor.h"
#include "engine/render/mesh.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace vexmold {

namespace {

// Also sweeps out entries whose object is gone. Erasing invalidates iterators, so this must not
// run while the same list is being walked.
void Forget(std::vector<engine::Ref<BodyPartConstructor>>& list, const BodyPartConstructor* part) {
    std::erase_if(list, [&](const auto& entry) { return !entry || entry == part; });
}

}  // namespace

// Each level adds the part to its own list, so a leg ends up in both the limb list and the leg
// list; Remove has to undo the same levels.
void LimbConstructor::Register() {
    BodyPartConstructor::Register();
    if (creature_) creature_->LimbConstructors().emplace_back(this);
}

void LimbConstructor::Remove() {
    BodyPartConstructor::Remove();
    if (creature_) Forget(creature_->LimbConstructors(), this);
}

void LegConstructor::Register() {
    LimbConstructor::Register();
    if (creature_) creature_->LegConstructors().emplace_back(this);
}

void LegConstructor::Remove() {
    LimbConstructor::Remove();
    if (creature_) Forget(creature_->LegConstructors(), this);
}

// Sets the tip's world rotation from the creature's heading, so a foot stays level and points
// forward however the leg bends. The limit applies to the squared length, so headings with a level
// part shorter than about 0.00001 leave the rotation as it was.
void LegConstructor::LateUpdate() {
    if (!creature_ || !extremity) return;
    engine::Vec3 forward = creature_->GetTransform()->Forward();
    forward.y = 0.0f;
    // Facing straight up or down there is no level forward to turn to.
    if (glm::dot(forward, forward) < 1e-10f) return;
    extremity->SetRotation(engine::LookRotation(glm::normalize(forward), engine::axis::Up));
}

void LimbConstructor::ApplyRecord(AttachedBodyPart& record) {
    BodyPartConstructor::ApplyRecord(record);
    const auto* limb = dynamic_cast<const AttachedLimb*>(&record);
    if (!limb) return;
    engine::Transform& creature = *creature_->GetTransform();
    // Record and model may disagree on the number of bones; the shorter count wins, so with 5
    // saved and 3 present the last 2 are ignored.
    const std::size_t count = std::min(limb->bones.size(), bones.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (!bones[i]) continue;
        const Bone& bone = limb->bones[i];
        bones[i]->SetPositionAndRotation(creature.TransformPoint(bone.position),
                                         creature.Rotation() * bone.rotation);
        SetLimbBoneWeight(static_cast<int>(i), bone.weight);
    }
}

// The inverse of ApplyRecord: poses are taken relative to the creature, so the record stays valid
// when the creature moves or turns.
void LimbConstructor::CaptureRecord() {
    BodyPartConstructor::CaptureRecord();
    AttachedLimb* limb = LimbRecord();
    if (!limb || !creature_) return;
    engine::Transform& creature = *creature_->GetTransform();
    const std::size_t count = std::min(limb->bones.size(), bones.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (!bones[i]) continue;
        Bone& bone = limb->bones[i];
        bone.position = creature.InverseTransformPoint(bones[i]->Position());
        bone.rotation = glm::inverse(creature.Rotation()) * bones[i]->Rotation();
        bone.weight = GetLimbBoneWeight(static_cast<int>(i));
    }
}

void LimbConstructor::Flip(bool align) {
    BodyPartConstructor::Flip(align);
    auto* twin = dynamic_cast<LimbConstructor*>(Flipped());
    // Mirroring runs from the unflipped side to its twin; on the flipped one it stops here, so the
    // twin cannot overwrite its source.
    if (!twin || IsFlipped() || !creature_) return;
    engine::Transform& creature = *creature_->GetTransform();
    const std::size_t count = std::min(bones.size(), twin->bones.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (!bones[i] || !twin->bones[i]) continue;
        const engine::Vec3 p = creature.InverseTransformPoint(bones[i]->Position());
        const engine::Quat r = glm::inverse(creature.Rotation()) * bones[i]->Rotation();
        // Reflects across the creature's x = 0 plane: a bone at (0.3, 1, 0) goes to (-0.3, 1, 0).
        // Keeping w and x while negating y and z mirrors the rotation, so a 30 degree turn about y
        // becomes -30 and a turn about x is unchanged.
        twin->bones[i]->SetPositionAndRotation(creature.TransformPoint({-p.x, p.y, p.z}),
                                               creature.Rotation() * engine::Quat(r.w, r.x, -r.y, -r.z));
        twin->SetLimbBoneWeight(static_cast<int>(i), GetLimbBoneWeight(static_cast<int>(i)));
    }
}

void LimbConstructor::SetLimbBoneWeight(int index, float weight) {
    engine::SkinnedMeshRenderer* skinned = SkinnedRenderer();
    if (!skinned || !skinned->SharedMesh() || skinned->SharedMesh()->BlendShapeCount() == 0) return;
    // Clamping would let NaN through, so it is turned away before it can reach the record or the
    // mesh.
    if (std::isnan(weight)) return;
    weight = std::clamp(weight, 0.0f, 100.0f);
    // The record is written before the blend shape range is checked. With 4 bones and 3 shapes,
    // index 3 is still saved, but it changes no shape and raises no event.
    if (AttachedLimb* limb = LimbRecord(); limb && index >= 0 && index < static_cast<int>(limb->bones.size()))
        limb->bones[static_cast<std::size_t>(index)].weight = weight;
    if (index < 0 || index >= skinned->SharedMesh()->BlendShapeCount()) return;
    skinned->SetBlendShapeWeight(index, weight);
    OnSetLimbBoneWeight.Invoke(index, weight);
}

// Relies on the setter's clamp: 95 plus 10 is stored as 100, so removing 10 afterwards gives 90,
// not 95.
void LimbConstructor::AddLimbBoneWeight(int index, float amount) {
    SetLimbBoneWeight(index, GetLimbBoneWeight(index) + amount);
}

void LimbConstructor::RemoveLimbBoneWeight(int index, float amount) {
    SetLimbBoneWeight(index, GetLimbBoneWeight(index) - amount);
}

// The weight on the mesh takes precedence; the record answers for an index without a blend shape,
// and 0 is the result when neither has it.
float LimbConstructor::GetLimbBoneWeight(int index) const {
    if (engine::SkinnedMeshRenderer* skinned = SkinnedRenderer()) {
        if (skinned->SharedMesh() && index >= 0 && index < skinned->SharedMesh()->BlendShapeCount())
            return skinned->GetBlendShapeWeight(index);
    }
    const AttachedLimb* limb = LimbRecord();
    if (limb && index >= 0 && index < static_cast<int>(limb->bones.size()))
        return limb->bones[static_cast<std::size_t>(index)].weight;
    return 0.0f;
}

ExtremityConstructor* LimbConstructor::ConnectedExtremity() const {
    return dynamic_cast<ExtremityConstructor*>(connected_.Get());
}

// Sets the limb's end of the link only. Callers keep the extremity's limb_ in step, and null
// clears it.
void LimbConstructor::SetConnectedExtremity(ExtremityConstructor* connected) { connected_ = connected; }

LimbConstructor* ExtremityConstructor::ConnectedLimb() const {
    return dynamic_cast<LimbConstructor*>(limb_.Get());
}

void ExtremityConstructor::ApplyRecord(AttachedBodyPart& record) {
    BodyPartConstructor::ApplyRecord(record);
    const auto* extremity = dynamic_cast<const AttachedExtremity*>(&record);
    // A flipped extremity stops here because AttachToLimb, called on its unflipped partner, links
    // both sides.
    if (!extremity || IsFlipped()) return;
    LimbConstructor* found = nullptr;
    for (const auto& entry : creature_->LimbConstructors()) {
        auto* limb = dynamic_cast<LimbConstructor*>(entry.Get());
        if (limb && !limb->IsFlipped() && limb->Record() &&
            limb->Record()->GUID == extremity->connectedLimbGUID) {
            found = limb;
            break;
        }
    }
    if (!found) return;
    LimbConstructor* target = found;
    // The saved GUID leads to the unflipped limb, yet the extremity may sit on the other side. The
    // nearer tip decides, and on equal distances the limb found first is kept.
    if (auto* twin = dynamic_cast<LimbConstructor*>(found->Flipped());
        twin && twin->extremity && found->extremity) {
        const engine::Vec3 here = GetTransform()->Position();
        if (glm::distance(twin->extremity->Position(), here) <
            glm::distance(found->extremity->Position(), here))
            target = twin;
    }
    AttachToLimb(*target);
}

void ExtremityConstructor::AttachToLimb(LimbConstructor& limb) {
    limb_ = &limb;
    limb.SetConnectedExtremity(this);
    if (limb.extremity) GetTransform()->SetParent(limb.extremity.Get(), true);
    if (limb.extremity) GetTransform()->SetPosition(limb.extremity->Position());
    OnAttach.Invoke();
    auto* twin = dynamic_cast<ExtremityConstructor*>(Flipped());
    auto* otherLimb = dynamic_cast<LimbConstructor*>(limb.Flipped());
    // Gives the twin the opposite limb. When it already hangs there this is skipped, so its attach
    // event is not raised again.
    if (twin && otherLimb && twin->ConnectedLimb() != otherLimb) {
        twin->limb_ = otherLimb;
        otherLimb->SetConnectedExtremity(twin);
        if (otherLimb->extremity) twin->GetTransform()->SetParent(otherLimb->extremity.Get(), true);
        twin->OnAttach.Invoke();
    }
}

// Frees both sides. The limb's end is cleared first, because ConnectedLimb reads limb_ and would
// find nothing once that is null.
void ExtremityConstructor::DetachFromLimb() {
    for (ExtremityConstructor* instance : {this, dynamic_cast<ExtremityConstructor*>(Flipped())}) {
        if (!instance) continue;
        if (LimbConstructor* limb = instance->ConnectedLimb()) limb->SetConnectedExtremity(nullptr);
        instance->limb_ = nullptr;
    }
}

void ExtremityConstructor::Flip(bool align) {
    BodyPartConstructor::Flip(align);
    auto* twin = dynamic_cast<ExtremityConstructor*>(Flipped());
    if (!twin || IsFlipped()) return;
    // The twin hangs from the other limb's tip, not from the one this instance hangs from.
    if (LimbConstructor* limb = twin->ConnectedLimb(); limb && limb->extremity)
        twin->GetTransform()->SetParent(limb->extremity.Get(), true);
}

// Grows with the foot's vertical scale: a base offset of 0.1 at scale 2 gives 0.2.
float FootConstructor::FootOffset() const { return baseOffset * GetTransform()->LocalScale().y; }

void FootConstructor::AttachToLimb(LimbConstructor& limb) {
    // The link has to exist first, since PlaceLegTips reaches the legs through it.
    ExtremityConstructor::AttachToLimb(limb);
    PlaceLegTips(FootOffset());
}

void FootConstructor::DetachFromLimb() {
    // Lowers the tips to 0 while the feet are still linked; after the base call no leg would be
    // found.
    PlaceLegTips(0.0f);
    ExtremityConstructor::DetachFromLimb();
}

void FootConstructor::SetScale(const engine::Vec3& scale, const MinMax& minMaxScale) {
    // The offset is read from the transform's scale, so the new scale must be in place before the
    // tips are set.
    ExtremityConstructor::SetScale(scale, minMaxScale);
    PlaceLegTips(FootOffset());
}

// Sets only the height of each leg's last bone, in the creature's space: a tip at (0.3, 0.05, 0.1)
// with height 0.2 moves to (0.3, 0.2, 0.1). A foot on a limb that is not a leg is skipped.
void FootConstructor::PlaceLegTips(float height) {
    if (!creature_) return;
    engine::Transform& creature = *creature_->GetTransform();
    for (auto* instance :
         {static_cast<ExtremityConstructor*>(this), dynamic_cast<ExtremityConstructor*>(Flipped())}) {
        if (!instance) continue;
        auto* leg = dynamic_cast<LegConstructor*>(instance->ConnectedLimb());
        if (!leg || leg->bones.empty() || !leg->bones.back()) continue;
        engine::Transform& last = *leg->bones.back();
        engine::Vec3 local = creature.InverseTransformPoint(last.Position());
        local.y = height;
        last.SetPosition(creature.TransformPoint(local));
    }
}

}  // namespace vexmold
