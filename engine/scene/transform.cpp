/*
 * Computes world poses from local ones and maintains the parent and child links. Only local values
 * are stored: world getters climb the parent chain on every call, and world setters convert back
 * into the parent's space. SetParent is where the two halves meet, since it must read the world
 * pose before relinking and write it back afterwards. An object is listed either among its
 * parent's children or among its scene's roots, and the hierarchy methods keep that so.
 */
#include "engine/scene/transform.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {
// A parent scaled to zero on an axis gives 0 there instead of infinity or NaN.
float SafeDivide(float value, float by) { return by == 0.0f ? 0.0f : value / by; }
}  // namespace

Vec3 Transform::Position() const {
    return parent_ ? Vec3(parent_->LocalToWorldMatrix() * Vec4(localPosition_, 1.0f)) : localPosition_;
}

void Transform::SetPosition(const Vec3& position) {
    // Undoes the parent's scale as well as its pose. With a parent at (5, 0, 0), world (1, 1, 1)
    // is stored as (-4, 1, 1).
    localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
}

Quat Transform::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(const Quat& rotation) {
    // World rotation is parent * local, so the parent's inverse goes on the left; quaternion
    // products don't commute.
    localRotation_ = parent_ ? glm::inverse(parent_->Rotation()) * rotation : rotation;
}

void Transform::SetPositionAndRotation(const Vec3& position, const Quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vec3 Transform::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale_ : localScale_; }

Mat4 Transform::LocalToWorldMatrix() const {
    const Mat4 local = TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->LocalToWorldMatrix() * local : local;
}

Mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

Vec3 Transform::TransformPoint(const Vec3& point) const {
    return Vec3(LocalToWorldMatrix() * Vec4(point, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& point) const {
    return Vec3(WorldToLocalMatrix() * Vec4(point, 1.0f));
}

Vec3 Transform::InverseTransformDirection(const Vec3& direction) const {
    // Uses the rotation alone, so the direction keeps its length under any scale.
    return glm::inverse(Rotation()) * direction;
}

Vec3 Transform::TransformVector(const Vec3& vector) const {
    // A w of 0 drops the translation but keeps rotation and scale; points use 1.
    return Vec3(LocalToWorldMatrix() * Vec4(vector, 0.0f));
}

Vec3 Transform::InverseTransformVector(const Vec3& vector) const {
    return Vec3(WorldToLocalMatrix() * Vec4(vector, 0.0f));
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    const Vec3 direction = worldTarget - Position();
    // A target practically at the object's own position gives no direction, so the rotation is
    // kept.
    if (glm::length(direction) > 1e-9f) SetRotation(LookRotation(direction, worldUp));
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A transform counts as its own child here; SetParent relies on that to refuse parenting an object
// to itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == ancestor) return true;
    }
    return false;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Transform::SiblingIndex() const {
    if (parent_) {
        const auto& siblings = parent_->children_;
        return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
    }
    Scene* scene = GetGameObject()->GetScene();
    if (!scene) return 0;
    const auto& roots = scene->GetRootGameObjects();
    return static_cast<int>(std::find(roots.begin(), roots.end(), GetGameObject()) - roots.begin());
}

// The index counts positions after this transform is taken out: moving A to 1 in [A, B, C] leaves
// [B, C], then gives [B, A, C]. Out-of-range values are clamped. Roots are left where they are.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // The full child count is one past the last slot once this child is taken out; the clamp
    // brings it to the end.
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// Goes down one level per name: "arm/hand" looks for "arm" among the children, then "hand" among
// arm's. The first child of a matching name is taken, with no return to a later twin. An empty
// path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->GetGameObject()->Name() == name) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

// Leaves the object in neither list and scene_ unchanged; SetParent must then place it.
void Transform::DetachFromParent() {
    GameObject* self = GetGameObject();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_ = nullptr;
    } else if (self->scene_) {
        auto& roots = self->scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), self), roots.end());
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    GameObject* self = GetGameObject();
    if (parent && parent->IsChildOf(this)) {
        Log::Error("Cannot parent '{}' under its own descendant '{}'", self->Name(), parent->GetGameObject()->Name());
        return;
    }
    if (parent && &parent->GetRuntime() != &GetRuntime()) {
        Log::Error("Cannot parent '{}' under an object of another runtime", self->Name());
        return;
    }
    // Read before detaching, because these values depend on the old parent.
    const Vec3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();
    Scene* scene = self->GetScene();

    DetachFromParent();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(this);
        // Only a root holds a scene pointer, so it is cleared when a parent takes over.
        self->scene_ = nullptr;
    } else {
        self->scene_ = scene;
        if (scene) scene->roots_.push_back(self);
    }
    if (worldPositionStays) {
        const Vec3 parentScale = parent ? parent->LossyScale() : Vec3(1.0f);
        // World scale 2 under a parent of scale 4 becomes local 0.5.
        localScale_ = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                       SafeDivide(worldScale.z, parentScale.z)};
        SetRotation(worldRotation);
        SetPosition(worldPosition);
    }
    self->RefreshActive();
}

}  // namespace engine
