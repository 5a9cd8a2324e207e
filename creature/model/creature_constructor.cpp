/*
 * Builds and edits a creature: a skinned tube over a chain of bones, with mirrored body parts
 * attached to it. The record data_ holds what the creature is, while bones_, the renderer and the
 * part lists hold what the scene shows; bones and their records are matched by index. Construct
 * fills the record bone by bone and rebuilds the mesh once, then applies the look and adds the
 * parts. Editing methods change the record, update the scene and raise events. Transforms moved
 * directly in the scene reach the record through CaptureData.
 */
#include "creature/model/creature_constructor.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

#include "core/database/database_manager.h"
#include "core/routine/named_stopwatches.h"
#include "core/scene/dynamic.h"
#include "core/utility/blend_shape_utility.h"
#include "core/utility/finite_utility.h"
#include "core/utility/physics_utility.h"
#include "core/utility/transform_utility.h"
#include "creature/model/body_mesh_kernel.h"
#include "creature/model/body_part_constructor.h"
#include "creature/model/item_databases.h"
#include "creature/model/pattern.h"
#include "engine/log/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/light.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace vexmold {

using engine::Color;
using engine::Mat4;
using engine::Quat;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

namespace {

const CreatureQuality kDefaultQuality{};

float ClampWeight(float weight) { return FiniteUtility::ClampOrDefault(weight, 0.0f, 100.0f, 0.0f); }

// The mean of the first `count` bone weights, 0..100.
float AverageWeight(const std::vector<Bone>& bones, std::size_t count) {
    // The count is capped at the bones there are, and none at all gives 0 instead of a division by
    // zero. Weights 0, 50 and 100 average 50.
    count = std::min(count, bones.size());
    if (count == 0) return 0.0f;
    float sum = 0.0f;
    for (std::size_t i = 0; i < count; ++i) sum += ClampWeight(bones[i].weight);
    return sum / static_cast<float>(count);
}

// A record's rotation that is no rotation (all zero, not finite) counts as none.
Quat RotationOrIdentity(const Quat& rotation) {
    return glm::normalize(FiniteUtility::OrDefault(rotation, engine::QuatIdentity()));
}

}  // namespace

const CreatureQuality& CreatureConstructor::Quality() const {
    return boneSettings ? *boneSettings : kDefaultQuality;
}

engine::SkinnedMeshRenderer* CreatureConstructor::GetSkinnedMeshRenderer() const { return renderer_.Get(); }

engine::Rigidbody* CreatureConstructor::GetRigidbody() const { return rigidbody_.Get(); }

bool CreatureConstructor::HasLegs() const {
    // An entry whose leg has been destroyed tests false, so stale references do not count as legs.
    return std::any_of(legs_.begin(), legs_.end(), [](const auto& leg) { return static_cast<bool>(leg); });
}

// Runs its body once; later calls return at the flag. Many methods call it first because they may
// be the first ones used, and they dereference the meshes and materials made here without a check.
// A missing renderer is logged, but the meshes and materials are still made.
void CreatureConstructor::SetupRenderer() {
    if (setUp_) return;
    setUp_ = true;
    rigidbody_ = GetComponent<engine::Rigidbody>();
    if (model) renderer_ = model->GetGameObject()->GetComponent<engine::SkinnedMeshRenderer>();
    if (!renderer_)
        engine::Log::Error("Creature '{}' has no skinned mesh renderer on its model",
                           GetGameObject()->Name());

    // Colours and textures are set on an instance, so creatures that share the source material do
    // not recolour one another.
    bodyMaterialInstance_ = bodyMaterial ? engine::Material::Instantiate(*bodyMaterial)
                                         : std::make_shared<engine::Material>("Body");
    bodyMesh_ = std::make_shared<engine::Mesh>(kBodyMeshName);
    bakeMesh_ = std::make_shared<engine::Mesh>(kBakeMeshName);
    if (renderer_) {
        renderer_->SetSharedMaterial(bodyMaterialInstance_);
        renderer_->SetSharedMesh(bodyMesh_);
    }
    // Part templates find the shared materials by these names.
    auto partMaterial = [&](const char* name) {
        auto material = bodyPartMaterial ? engine::Material::Instantiate(*bodyPartMaterial)
                                         : std::make_shared<engine::Material>();
        material->SetName(name);
        return material;
    };
    partPrimaryMaterial_ = partMaterial(kPartPrimaryMaterialName);
    partSecondaryMaterial_ = partMaterial(kPartSecondaryMaterialName);
}

void CreatureConstructor::OnDestroy() {
    if (engine::SkinnedMeshRenderer* renderer = renderer_.Get()) {
        // Lets go of the renderer's mesh and materials only where they are still the ones made
        // here; something assigned later stays.
        if (renderer->SharedMesh() == bodyMesh_) renderer->SetSharedMesh(nullptr);
        if (renderer->SharedMaterial() == bodyMaterialInstance_) renderer->SetSharedMaterials({});
    }
    bodyMesh_.reset();
    bakeMesh_.reset();
    bodyMaterialInstance_.reset();
    partPrimaryMaterial_.reset();
    partSecondaryMaterial_.reset();
}

// Does not clear first: bones go in from index 0, ahead of those already in the record, so a
// creature that is to be replaced has to be cleared beforehand.
void CreatureConstructor::Construct(const CreatureData& source, bool timed) {
    SetupRenderer();
    if (timed) NamedStopwatches::StartTimer(GetRuntime(), kConstructStopwatch);
    const CreatureData data = source;  // `source` may be this constructor's own record

    data_.name = data.name;
    const int boneCount = static_cast<int>(data.bones.size());
    for (int i = 0; i < boneCount; ++i) {
        const Bone& bone = data.bones[static_cast<std::size_t>(i)];
        // Rebuilds on the last bone alone: for three bones the flags are false, false, true. The
        // mesh is then generated once from the complete record.
        AddBone(i, bone.position, bone.rotation, bone.weight, i == boneCount - 1);
    }
    // Without bones no AddBone rebuilds: build anyway so that no earlier body is left showing.
    if (boneCount == 0) BuildBodyMesh();

    ApplyAppearance(data);

    // Extremities need their limb built first.
    for (AttachedBodyPart* part : CreatureData::InConstructionOrder(data.attachedBodyParts)) {
        // AddBodyPart returns null for an unknown id or an unusable template, and that record is
        // skipped while the rest go on. The clone gives the part a record separate from the local
        // copy, which ends with this call.
        if (BodyPartConstructor* made = AddBodyPart(part->bodyPartID)) made->AttachFromRecord(part->Clone());
    }
    if (timed) NamedStopwatches::StopTimer(GetRuntime(), kConstructStopwatch);
}

void CreatureConstructor::Construct(const ValidatedCreatureData& record, bool timed) {
    Construct(record.Data(), timed);
}

bool CreatureConstructor::IsBoneIndex(int index, const char* operation) const {
    if (index >= 0 && index < static_cast<int>(data_.bones.size()) && index < BoneCount()) return true;
    engine::Log::Error("Creature '{}': cannot {} bone {} of {}", GetGameObject()->Name(), operation, index,
                       data_.bones.size());
    return false;
}

void CreatureConstructor::AddBone(int index, const Vec3& position, const Quat& rotation, float weight,
                                  bool rebuild) {
    SetupRenderer();
    if (index < 0 || index > static_cast<int>(data_.bones.size())) {
        engine::Log::Error("Creature '{}': cannot add a bone at {} of {}", GetGameObject()->Name(), index,
                           data_.bones.size());
        return;
    }
    if (!root) {
        engine::Log::Error("Creature '{}' has no root for its bones", GetGameObject()->Name());
        return;
    }
    // Parts hang from bones, which the build moves to their rest pose; taking them off first and
    // putting them back afterwards keeps them where they are.
    if (rebuild) DetachBodyParts();
    // Bone objects are a pool: the mesh build poses them from the record.
    engine::GameObject* bone =
        engine::GameObject::Create(kBoneNamePrefix + std::to_string(bones_.size()), root.Get());
    // The new object goes to the end of the pool even when the record goes in elsewhere. Adding at
    // index 0 to three bones makes a fourth object, shifts the old records by one, and lets
    // PlaceBonesFromData give object 0 the new pose. Without a rebuild the objects keep their old
    // poses.
    bones_.emplace_back(bone->GetTransform());
    statistics_.complexity += 1;
    // Raised before the insert, so a listener still sees the old records, though the pool has
    // already grown.
    OnAddBone.Invoke(index);
    data_.bones.insert(data_.bones.begin() + index, Bone(position, rotation, weight));
    if (rebuild) {
        BuildBodyMesh();
        ReattachBodyParts();
    }
}

void CreatureConstructor::RemoveBone(int index, bool rebuild) {
    SetupRenderer();
    if (!IsBoneIndex(index, "remove")) return;
    // Also without a rebuild: parts hanging from the pooled object must not go down with it.
    DetachBodyParts();
    OnRemovingBone.Invoke(index);
    // The last object goes, whichever index is removed. Taking bone 0 of four destroys object 3
    // and erases record 0; a rebuild then poses objects 0 to 2 from the former records 1 to 3.
    const engine::Ref<Transform> last = bones_.back();
    bones_.pop_back();
    if (last) engine::DestroyImmediate(last->GetGameObject());
    statistics_.complexity -= 1;
    OnRemoveBone.Invoke(index);
    data_.bones.erase(data_.bones.begin() + index);
    // Without a rebuild the parts stay under the Dynamic transform until a later
    // ReattachBodyParts.
    if (rebuild) {
        BuildBodyMesh();
        ReattachBodyParts();
    }
}

void CreatureConstructor::AddBoneBeside(bool atStart) {
    SetupRenderer();
    if (bones_.empty() || data_.bones.empty() || !bones_.front() || !bones_.back()) {
        engine::Log::Error("Creature '{}' has no bone to add a bone beside", GetGameObject()->Name());
        return;
    }
    const Transform* self = GetTransform();
    const Transform& neighbour = atStart ? *bones_.front() : *bones_.back();
    const float step = atStart ? -Quality().length : Quality().length;
    // The step is taken in world space along the end bone's forward axis, then brought into the
    // creature's own space, in which records are kept.
    const Vec3 position = self->InverseTransformPoint(neighbour.Position() + neighbour.Forward() * step);
    const Quat rotation = glm::inverse(self->Rotation()) * neighbour.Rotation();
    // A new end tapers: a neighbour of weight 80 gives 60.
    const float weight = ClampWeight(0.75f * (atStart ? data_.bones.front() : data_.bones.back()).weight);
    AddBone(atStart ? 0 : static_cast<int>(data_.bones.size()), position, rotation, weight, true);
}

void CreatureConstructor::AddBoneAtStart() { AddBoneBeside(true); }

void CreatureConstructor::AddBoneAtEnd() { AddBoneBeside(false); }

void CreatureConstructor::RemoveBoneAtStart() { RemoveBone(0, true); }

void CreatureConstructor::RemoveBoneAtEnd() { RemoveBone(static_cast<int>(data_.bones.size()) - 1, true); }

float CreatureConstructor::GetBoneWeight(int index) const {
    return BlendShapeUtility::GetWeightSafe(renderer_.Get(), index, 0.0f);
}

void CreatureConstructor::SetBoneWeight(int index, float weight) {
    if (index < 0 || index >= static_cast<int>(data_.bones.size())) {
        engine::Log::Error("Creature '{}': no bone {} to weigh", GetGameObject()->Name(), index);
        return;
    }
    Bone& bone = data_.bones[static_cast<std::size_t>(index)];
    const float clamped = FiniteUtility::ClampOrDefault(weight, 0.0f, 100.0f, ClampWeight(bone.weight));
    bone.weight = clamped;
    // Blend shape i belongs to bone i, because BuildBodyMesh adds the shapes in bone order.
    BlendShapeUtility::SetWeightSafe(renderer_.Get(), index, clamped);
    OnSetWeight.Invoke(index, clamped);
}

// Spreads outwards by recursion. Direction 0 starts both ways, while -1 and 1 keep going the same
// way, so no bone is visited twice. Adding 8 to bone 2 of five gives it 8, its neighbours 4 and
// the ends 2, before clamping. OnAddWeight is raised for each bone reached, and last for the one
// first asked for.
void CreatureConstructor::AddBoneWeight(int index, float amount, int direction) {
    if (index < 0 || index >= static_cast<int>(data_.bones.size())) {
        engine::Log::Error("Creature '{}': no bone {} to weigh", GetGameObject()->Name(), index);
        return;
    }
    SetBoneWeight(index, data_.bones[static_cast<std::size_t>(index)].weight + amount);
    const int last = static_cast<int>(data_.bones.size()) - 1;
    if ((direction == -1 || direction == 0) && index > 0) AddBoneWeight(index - 1, amount / 2.0f, -1);
    if ((direction == 0 || direction == 1) && index < last) AddBoneWeight(index + 1, amount / 2.0f, 1);
    OnAddWeight.Invoke(index, amount);
}

void CreatureConstructor::RemoveBoneWeight(int index, float amount) {
    if (index < 0 || index >= static_cast<int>(data_.bones.size())) {
        engine::Log::Error("Creature '{}': no bone {} to weigh", GetGameObject()->Name(), index);
        return;
    }
    // Unlike adding, this stops at the direct neighbours: taking 8 from a bone takes 4 from either
    // side. A neighbour beyond an end is skipped.
    auto take = [&](int i, float part) {
        if (i >= 0 && i < static_cast<int>(data_.bones.size())) {
            SetBoneWeight(i, data_.bones[static_cast<std::size_t>(i)].weight - part);
        }
    };
    take(index, amount);
    take(index - 1, amount / 2.0f);
    take(index + 1, amount / 2.0f);
    OnRemoveWeight.Invoke(index, amount);
}

// Regenerates the body in a fixed order: geometry, bones at rest with their bind poses and bulge
// shapes, bones moved to their recorded poses, then centring and bounds. A change in the number of
// bones needs it again, since shapes and bind poses are made per bone.
void CreatureConstructor::BuildBodyMesh() {
    SetupRenderer();
    engine::SkinnedMeshRenderer* renderer = renderer_.Get();
    if (!renderer || !body || !root) {
        engine::Log::Error("Creature '{}' lacks its renderer, body or root", GetGameObject()->Name());
        return;
    }
    engine::Mesh& mesh = *bodyMesh_;
    // Cleared before the checks below, so a body whose layout is refused is left empty instead of
    // showing its old shape.
    mesh.Clear();
    mesh.SetSubMeshCount(1);

    if (data_.bones.size() != bones_.size()) {
        engine::Log::Error("Creature '{}' has {} bone objects for {} bones", GetGameObject()->Name(),
                           bones_.size(), data_.bones.size());
    }
    const int count = static_cast<int>(std::min(data_.bones.size(), bones_.size()));
    const CreatureQuality& quality = Quality();
    const BodyMeshShape shape{quality.radius, quality.length, quality.segments, quality.rings, count};
    BodyMeshLayout layout;
    if (count > 0) {
        try {
            layout = BodyMeshLayout::Of(shape);
        } catch (const std::invalid_argument& error) {
            engine::Log::Error("Creature '{}': {}", GetGameObject()->Name(), error.what());
        }
    }
    if (layout.vertexCount == 0) {
        renderer->SetBones({});
        FinishBodyMesh();
        return;
    }

    const auto vertexCount = static_cast<std::size_t>(layout.vertexCount);
    std::vector<Vec3> positions(vertexCount);
    std::vector<Vec3> normals(vertexCount);
    std::vector<Vec2> uvs(vertexCount);
    std::vector<engine::BoneWeight> weights(vertexCount);
    std::vector<std::uint32_t> indices(static_cast<std::size_t>(layout.IndexCount()));
    BuildBodyTube(shape, AverageWeight(data_.bones, static_cast<std::size_t>(count)),
                  {positions, normals, uvs, weights, indices});

    // Compares the highest index, which is one below the vertex count, with what 16 bits can hold.
    mesh.SetIndexFormat(vertexCount - 1 > engine::Mesh::kMaxUInt16Index ? engine::IndexFormat::UInt32
                                                                        : engine::IndexFormat::UInt16);
    mesh.SetVertices(std::move(positions));
    mesh.SetNormals(std::move(normals));
    mesh.SetBoneWeights(std::move(weights));
    // Copied here before the next line moves the vector. SetTextured later empties channel 0 and
    // restores it from this copy.
    mesh.SetUVs(kStoredUvChannel, uvs);
    mesh.SetUVs(0, std::move(uvs));
    mesh.SetTriangles(std::move(indices));

    // Bones at rest along the tube, their bind poses, and one bulge shape each.
    const Mat4 bodyToWorld = body->LocalToWorldMatrix();
    std::vector<Mat4> bindposes(static_cast<std::size_t>(count));
    for (int b = 0; b < count; ++b) {
        Transform* bone = bones_[static_cast<std::size_t>(b)].Get();
        if (bone) {
            bone->SetLocalPosition(Vec3(0.0f, 0.0f, BoneBindZ(shape, b)));
            bone->SetLocalRotation(engine::QuatIdentity());
            // Takes a vertex from body space to world space and on into bone space. It has to be
            // read here, at rest: once PlaceBonesFromData has moved the bones, the same product
            // would cancel the recorded pose out of the skinning.
            bindposes[static_cast<std::size_t>(b)] = bone->WorldToLocalMatrix() * bodyToWorld;
        }
        std::vector<Vec3> deltas(vertexCount);
        BuildBulgeDeltas(shape, b, mesh.Vertices(), deltas);
        const std::string name = kBulgeShapePrefix + std::to_string(b);
        // Frames at 0 and 100 span the range of bone weights, so a weight of 50 shows half the
        // bulge.
        mesh.AddBlendShapeFrame(name, 0.0f, std::vector<Vec3>(vertexCount));
        mesh.AddBlendShapeFrame(name, 100.0f, std::move(deltas));
        OnConstructBone.Invoke(b);
    }
    mesh.SetBindposes(std::move(bindposes));
    mesh.RecalculateBounds();
    renderer->SetBones(std::vector<engine::Ref<Transform>>(bones_.begin(), bones_.begin() + count));
    PlaceBonesFromData();
    FinishBodyMesh();
}

// The reverse of CaptureData: records are relative to the creature, transforms are set in world
// space. SetBoneWeight also stores the clamped weight and raises OnSetWeight for each bone, so a
// rebuild causes those events too.
void CreatureConstructor::PlaceBonesFromData() {
    const Transform* self = GetTransform();
    const std::size_t count = std::min(data_.bones.size(), bones_.size());
    for (std::size_t b = 0; b < count; ++b) {
        const Bone& record = data_.bones[b];
        if (Transform* bone = bones_[b].Get()) {
            bone->SetPositionAndRotation(self->TransformPoint(record.position),
                                         self->Rotation() * RotationOrIdentity(record.rotation));
        }
        SetBoneWeight(static_cast<int>(b), record.weight);
    }
}

void CreatureConstructor::FinishBodyMesh() {
    RecentreBody();
    engine::SkinnedMeshRenderer* renderer = renderer_.Get();
    // Baked after the recentring, so that the bounds fit the body's final place. They are
    // refreshed here, along with the dimensions, only if the renderer does not update itself
    // offscreen.
    if (renderer && !renderer->UpdateWhenOffscreen()) {
        renderer->BakeMesh(*bakeMesh_);
        UpdateBounds(*bakeMesh_);
    }
    OnConstructBody.Invoke();
}

void CreatureConstructor::RecentreBody() {
    if (!body) return;
    const std::size_t count = std::min(data_.bones.size(), bones_.size());
    Vec3 weighted(0.0f);
    float total = 0.0f;
    for (std::size_t b = 0; b < count; ++b) {
        const Transform* bone = bones_[b].Get();
        if (!bone) continue;
        // The added 1 lets bones of weight 0 count. Weights 0 and 100 at z 0 and 1 become 1 and
        // 101, and the centre falls at 101/102.
        const float w = ClampWeight(data_.bones[b].weight) + 1.0f;
        weighted += w * bone->Position();
        total += w;
    }
    if (!(total > 0.0f)) return;

    // World poses are saved and put back, so moving the body to the centre leaves the bones, and
    // with them the skin, where they were. A missing bone gets a placeholder to keep the indices
    // aligned.
    std::vector<std::pair<Vec3, Quat>> poses;
    poses.reserve(count);
    for (std::size_t b = 0; b < count; ++b) {
        const Transform* bone = bones_[b].Get();
        poses.emplace_back(bone ? bone->Position() : Vec3(0.0f),
                           bone ? bone->Rotation() : engine::QuatIdentity());
    }
    body->SetPosition(weighted / total);
    for (std::size_t b = 0; b < count; ++b) {
        if (Transform* bone = bones_[b].Get()) bone->SetPositionAndRotation(poses[b].first, poses[b].second);
    }
}

void CreatureConstructor::UpdateBounds(engine::Mesh& mesh) {
    mesh.RecalculateBounds();
    if (engine::SkinnedMeshRenderer* renderer = renderer_.Get()) renderer->SetLocalBounds(mesh.GetBounds());
    UpdateDimensions();
}

void CreatureConstructor::UpdateDimensions() {
    const engine::SkinnedMeshRenderer* renderer = renderer_.Get();
    const engine::Bounds bounds = renderer ? renderer->LocalBounds() : engine::Bounds();
    // The x component stands for the whole scale, which assumes that the creature is scaled
    // evenly.
    const float scale = GetTransform()->LocalScale().x;
    const Vec3 bodyPosition = body ? body->LocalPosition() : Vec3(0.0f);
    if (!renderer || !body || !FiniteUtility::IsFinite(bounds) || !FiniteUtility::IsFinite(scale) ||
        !FiniteUtility::IsFinite(bodyPosition)) {
        engine::Log::Warning("Creature '{}' has no finite size to measure", GetGameObject()->Name());
        return;
    }
    dimensions_.SetScale(scale);
    const Vec3 size = bounds.extents * 2.0f;
    dimensions_.Body().SetWidth(size.x);
    dimensions_.Body().SetHeight(size.y);
    dimensions_.Body().SetLength(size.z);
    dimensions_.SetLocalHeight(HasLegs() ? size.y / 2.0f + (bodyPosition.y - bounds.center.y) : size.y);
    UpdateBodyStatistics();
}

void CreatureConstructor::UpdateBodyStatistics() {
    const CreatureQuality& quality = Quality();
    const float r = quality.radius;
    const float meanWeight = AverageWeight(data_.bones, data_.bones.size()) / 100.0f;
    // The body is treated as a cylinder. Its radius grows from r at mean weight 0 to 4r at 100; a
    // mean of 50 gives 2.5r. The length is that of the bones plus one radius at each end: r 0.1,
    // length 0.2 and five bones make 1.2.
    const float meanRadius = r + 3.0f * r * meanWeight;
    const float bodyLength = 2.0f * r + quality.length * static_cast<float>(data_.bones.size());
    statistics_.weightBody = density * bodyLength * std::numbers::pi_v<float> * meanRadius * meanRadius;

    // Where minimum and maximum are equal the division is skipped and t is 0.
    const float range = minMaxBodyWeight.max - minMaxBodyWeight.min;
    const float t = range == 0.0f
                        ? 0.0f
                        : FiniteUtility::ClampOrDefault(
                              (statistics_.weightBody - minMaxBodyWeight.min) / range, 0.0f, 1.0f, 0.0f);
    // Speed runs against weight: the lightest body, t = 0, gets the max speed and the heaviest, t
    // = 1, the min, while health moves from min to max with t.
    statistics_.speedBody = minMaxBodySpeed.min + (minMaxBodySpeed.max - minMaxBodySpeed.min) * (1.0f - t);
    statistics_.healthBody =
        static_cast<int>(minMaxBodyHealth.min + t * (minMaxBodyHealth.max - minMaxBodyHealth.min));

    if (engine::Rigidbody* rigidbody = rigidbody_.Get()) {
        const float scale = GetTransform()->LocalScale().x;
        // Mass follows volume, hence the cube: a creature at scale 2 weighs eight times as much.
        rigidbody->SetMass(statistics_.Weight() * scale * scale * scale);
    }
}

void CreatureConstructor::Clear() {
    SetupRenderer();
    OnClear.Invoke();
    Prune(bodyParts_);
    // RemoveBodyPart erases from bodyParts_, so the loop walks a copy. Twins are skipped because
    // they go with their main part, and each reference is tested again as its part may have been
    // destroyed on the way.
    const std::vector<engine::Ref<BodyPartConstructor>> parts = bodyParts_;
    for (const auto& part : parts) {
        if (part && !part->IsFlipped()) RemoveBodyPart(*part);
    }
    if (root) {
        TransformUtility::DestroyChildren(*root);
        root->SetLocalPosition(Vec3(0.0f));
    }
    bones_.clear();
    bodyParts_.clear();
    limbs_.clear();
    legs_.clear();
    // The body mesh is not rebuilt here; Construct does that, even for a record without bones.
    data_.Reset();
    statistics_.Reset();
    dimensions_.Reset();
}

void CreatureConstructor::Flip() {
    if (!body || !root) return;
    // A pivot in the body's place, turned half about its own vertical axis, carries the bones.
    engine::GameObject* pivot = engine::GameObject::Create("Flip pivot", body->Parent());
    Transform* pivotTransform = pivot->GetTransform();
    pivotTransform->SetLocalPosition(body->LocalPosition());
    pivotTransform->SetLocalRotation(body->LocalRotation());
    pivotTransform->SetLocalScale(body->LocalScale());
    for (const auto& bone : bones_) {
        if (bone) bone->SetParent(pivotTransform, true);
    }
    pivotTransform->Rotate(Vec3(0.0f, 180.0f, 0.0f));
    // Bones have to leave the pivot before it is destroyed, or they would go with it. The record
    // still holds the old poses until CaptureData reads the new ones.
    for (const auto& bone : bones_) {
        if (bone) bone->SetParent(root.Get(), true);
    }
    engine::DestroyImmediate(pivot);
    OnFlip.Invoke();
}

void CreatureConstructor::PlaceBodyOnGround() {
    if (HasLegs() || !body || !renderer_) return;
    const engine::Bounds bounds = renderer_->LocalBounds();
    // Puts the lowest point of the bounds at the creature's origin: extent 0.3 and centre 0.1 give
    // height 0.2, and 0.2 + 0.1 - 0.3 = 0.
    body->SetLocalPosition(Vec3(0.0f, bounds.extents.y - bounds.center.y, 0.0f));
}

void CreatureConstructor::AlignRootToBody() {
    if (!body) return;
    SetupRenderer();
    Transform* self = GetTransform();
    const Vec3 offset = body->Position() - self->Position();
    const Vec3 up = self->Up();
    // Removes the part of the offset along up, so the root moves across the ground only: (3, 1, 4)
    // with up (0, 1, 0) becomes (3, 0, 4).
    const Vec3 horizontal = offset - up * glm::dot(offset, up);
    const Vec3 target = self->Position() + horizontal;
    // Read before the root moves; the body is then put directly above the root at this same
    // height.
    const float height = body->LocalPosition().y;
    if (engine::Rigidbody* rigidbody = rigidbody_.Get()) {
        PhysicsUtility::TeleportBody(*rigidbody, target, self->Rotation());
    } else {
        self->SetPosition(target);
    }
    body->SetLocalPosition(Vec3(0.0f, height, 0.0f));
}

void CreatureConstructor::CaptureData() {
    const Transform* self = GetTransform();
    const Quat inverseRotation = glm::inverse(self->Rotation());
    const std::size_t count = std::min(data_.bones.size(), bones_.size());
    for (std::size_t b = 0; b < count; ++b) {
        Bone& record = data_.bones[b];
        if (const Transform* bone = bones_[b].Get()) {
            record.position = self->InverseTransformPoint(bone->Position());
            record.rotation = inverseRotation * bone->Rotation();
        }
        record.weight = BlendShapeUtility::GetWeightSafe(renderer_.Get(), static_cast<int>(b), record.weight);
    }
    Prune(bodyParts_);
    for (const auto& part : bodyParts_) {
        // A main part and its twin go by one record, so the main part alone writes it.
        if (part && !part->IsFlipped()) part->CaptureRecord();
    }
}

void CreatureConstructor::SetTextured(bool textured) {
    SetupRenderer();
    textured_ = textured;
    bodyMesh_->SetUVs(0, textured ? bodyMesh_->UV(kStoredUvChannel) : std::vector<Vec2>{});
}

void CreatureConstructor::DetachBodyParts() {
    Prune(bodyParts_);
    Transform* parent = Dynamic::Transform();
    for (const auto& part : bodyParts_) part->GetTransform()->SetParent(parent, true);
}

void CreatureConstructor::ReattachBodyParts() {
    Prune(bodyParts_);
    for (const auto& part : bodyParts_) {
        // The part is asked for its bone after the rebuild, when the bones stand in their new
        // poses. An index outside the pool leaves the part under the Dynamic transform.
        const int index = part->NearestBoneIndex();
        if (index < 0 || index >= BoneCount()) continue;
        if (Transform* bone = bones_[static_cast<std::size_t>(index)].Get())
            part->GetTransform()->SetParent(bone, true);
    }
}

BodyPartConstructor* CreatureConstructor::AddBodyPart(std::string_view bodyPartId) {
    SetupRenderer();
    const auto item =
        DatabaseManager::Of(GetRuntime()).GetDatabaseEntry<BodyPart>(item_databases::kBodyParts, bodyPartId);
    if (!item) {
        engine::Log::Warning("Creature '{}': there is no body part '{}'", GetGameObject()->Name(),
                             bodyPartId);
        return nullptr;
    }
    std::shared_ptr<const engine::Prefab> partTemplate;
    // The override has first say; a null result falls back to the item's own template.
    if (BodyPartTemplateOverride) partTemplate = BodyPartTemplateOverride(*item);
    if (!partTemplate) partTemplate = item->templates.constructible;
    if (!partTemplate) {
        engine::Log::Error("Body part '{}' has no template to build", bodyPartId);
        return nullptr;
    }
    engine::GameObject* mainObject = engine::Instantiate(*partTemplate, Dynamic::Transform());
    auto* main = mainObject->GetComponent<BodyPartConstructor>();
    if (!main) {
        engine::Log::Error("The template of body part '{}' has no part constructor", bodyPartId);
        engine::DestroyImmediate(mainObject);
        return nullptr;
    }
    // Counted once for the pair, and only after the template has proved usable, so a failed add
    // leaves the statistics alone.
    item->AddTo(statistics_);
    main->Setup(*this);
    main->Register();
    engine::GameObject* twinObject = engine::Instantiate(*partTemplate, Dynamic::Transform());
    auto* twin = twinObject->GetComponent<BodyPartConstructor>();
    // The partner is set before Setup and Register, so both run on a twin that already knows its
    // main part. The twin gets no null test, since the same template has just yielded a
    // constructor for the main part.
    twin->SetFlippedPartner(*main);
    twin->Setup(*this);
    twin->Register();

    OnConstructBodyPart.Invoke(mainObject, twinObject);
    OnAddBodyPart.Invoke(item);
    UpdateBodyStatistics();
    return main;
}

void CreatureConstructor::RemoveBodyPart(BodyPartConstructor& part) {
    // Either half of a pair may be passed in; work goes on with the main one, which leads to the
    // record and the twin.
    BodyPartConstructor* main = part.IsFlipped() && part.Flipped() ? part.Flipped() : &part;
    BodyPartConstructor* twin = main->Flipped();
    const AttachedBodyPart* record = main->Record();
    std::shared_ptr<BodyPart> item;
    if (record)
        item = DatabaseManager::Of(GetRuntime())
                   .GetDatabaseEntry<BodyPart>(item_databases::kBodyParts, record->bodyPartID);
    // A part without a record, or whose id is not found, is identified by its own bodyPart field,
    // so its share of the statistics can still be taken back.
    if (!item) item = main->bodyPart;
    if (item) item->RemoveFrom(statistics_);

    // The record outlives the instances that point at it until they are gone.
    std::unique_ptr<AttachedBodyPart> removedRecord;
    auto& records = data_.attachedBodyParts;
    const auto found =
        std::find_if(records.begin(), records.end(), [&](const auto& r) { return r.get() == record; });
    if (record && found != records.end()) {
        removedRecord = std::move(*found);
        records.erase(found);
    }
    auto forget = [&](std::vector<engine::Ref<BodyPartConstructor>>& list) {
        std::erase_if(list, [&](const auto& entry) { return !entry || entry == main || entry == twin; });
    };
    forget(bodyParts_);
    forget(limbs_);
    forget(legs_);
    if (twin) engine::DestroyImmediate(twin->GetGameObject());
    engine::DestroyImmediate(main->GetGameObject());
    // Runs after the destruction, which is what turns references to the parts' lights dead.
    std::erase_if(lights_, [](const auto& light) { return !light; });

    OnRemoveBodyPart.Invoke(item);
    UpdateBodyStatistics();
}

void CreatureConstructor::Prune(std::vector<engine::Ref<BodyPartConstructor>>& list) {
    std::erase_if(list, [](const auto& entry) { return !entry; });
}

void CreatureConstructor::SetName(std::string name) { data_.name = std::move(name); }

// Body and part materials hold the colour under different properties, so both are written to keep
// them in step with the record.
void CreatureConstructor::SetPrimaryColour(const Color& colour) {
    SetupRenderer();
    data_.primaryColour = colour;
    bodyMaterialInstance_->SetColor(kPrimaryColourProperty, colour);
    partPrimaryMaterial_->SetColor(kPartColourProperty, colour);
    OnSetPrimaryColour.Invoke(colour);
}

void CreatureConstructor::SetSecondaryColour(const Color& colour) {
    SetupRenderer();
    data_.secondaryColour = colour;
    bodyMaterialInstance_->SetColor(kSecondaryColourProperty, colour);
    partSecondaryMaterial_->SetColor(kPartColourProperty, colour);
    OnSetSecondaryColour.Invoke(colour);
}

void CreatureConstructor::SetPattern(std::string patternId) {
    SetupRenderer();
    const auto pattern =
        DatabaseManager::Of(GetRuntime()).GetDatabaseEntry<Pattern>(item_databases::kPatterns, patternId);
    // An unknown id shows no pattern but is still stored and announced, so the record keeps what
    // was asked for.
    bodyMaterialInstance_->SetTexture(kPatternProperty, pattern ? pattern->texture : nullptr);
    data_.patternID = std::move(patternId);
    OnSetPattern.Invoke(data_.patternID);
}

void CreatureConstructor::SetTiling(const Vec2& tiling) {
    SetupRenderer();
    data_.scale = tiling;
    bodyMaterialInstance_->SetTextureScale(kPatternProperty, tiling);
    OnSetTiling.Invoke(tiling);
}

void CreatureConstructor::SetOffset(const Vec2& offset) {
    SetupRenderer();
    data_.offset = offset;
    bodyMaterialInstance_->SetTextureOffset(kPatternProperty, offset);
    OnSetOffset.Invoke(offset);
}

// Relies on SetupRenderer having run, as Construct ensures, because the materials are dereferenced
// without a check. A pattern id that is not found clears the texture, as in SetPattern.
void CreatureConstructor::ApplyAppearance(const CreatureData& look) {
    data_.primaryColour = look.primaryColour;
    data_.secondaryColour = look.secondaryColour;
    data_.patternID = look.patternID;
    data_.scale = look.scale;
    data_.offset = look.offset;
    data_.shine = look.shine;
    data_.metallic = look.metallic;

    engine::Material& bodyMaterial = *bodyMaterialInstance_;
    const auto pattern =
        DatabaseManager::Of(GetRuntime()).GetDatabaseEntry<Pattern>(item_databases::kPatterns, look.patternID);
    bodyMaterial.SetColor(kPrimaryColourProperty, look.primaryColour);
    bodyMaterial.SetColor(kSecondaryColourProperty, look.secondaryColour);
    bodyMaterial.SetTexture(kPatternProperty, pattern ? pattern->texture : nullptr);
    bodyMaterial.SetTextureScale(kPatternProperty, look.scale);
    bodyMaterial.SetTextureOffset(kPatternProperty, look.offset);
    bodyMaterial.SetFloat(kShineProperty, look.shine);
    bodyMaterial.SetFloat(kMetallicProperty, look.metallic);
    for (const auto& [material, colour] : {std::pair{partPrimaryMaterial_.get(), look.primaryColour},
                                           std::pair{partSecondaryMaterial_.get(), look.secondaryColour}}) {
        material->SetColor(kPartColourProperty, colour);
        material->SetFloat(kShineProperty, look.shine);
        material->SetFloat(kMetallicProperty, look.metallic);
    }

    // The setters' events, in the setters' order, once everything they announce is in place.
    OnSetPrimaryColour.Invoke(look.primaryColour);
    OnSetSecondaryColour.Invoke(look.secondaryColour);
    OnSetPattern.Invoke(look.patternID);
    OnSetTiling.Invoke(look.scale);
    OnSetOffset.Invoke(look.offset);
    OnSetShine.Invoke(look.shine);
    OnSetMetallic.Invoke(look.metallic);
}

void CreatureConstructor::ApplyToMaterials(const char* property, float value) {
    bodyMaterialInstance_->SetFloat(property, value);
    partPrimaryMaterial_->SetFloat(property, value);
    partSecondaryMaterial_->SetFloat(property, value);
}

void CreatureConstructor::SetShine(float shine) {
    SetupRenderer();
    data_.shine = shine;
    ApplyToMaterials(kShineProperty, shine);
    OnSetShine.Invoke(shine);
}

void CreatureConstructor::SetMetallic(float metallic) {
    SetupRenderer();
    data_.metallic = metallic;
    ApplyToMaterials(kMetallicProperty, metallic);
    OnSetMetallic.Invoke(metallic);
}

}  // namespace vexmold
