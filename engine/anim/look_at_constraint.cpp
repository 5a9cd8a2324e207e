/*
 * Works out a world rotation toward the sources and writes it to the object's transform. Apply
 * takes the point from TargetPoint, builds the look rotation with its roll, and blends it with the
 * rest rotation by weight. The blend starts from rest and not from the present rotation, so
 * repeated calls do not add up. Source indices out of range are ignored, or read as a default
 * source.
 */
#include "engine/anim/look_at_constraint.h"

#include <cmath>

#include "engine/scene/transform.h"

namespace engine {

int LookAtConstraint::AddSource(const ConstraintSource& source) {
    sources_.push_back(source);
    return static_cast<int>(sources_.size()) - 1;
}

// Later sources move down by one, so indices kept for them have to be adjusted.
void LookAtConstraint::RemoveSource(int index) {
    if (index < 0 || index >= SourceCount()) return;
    sources_.erase(sources_.begin() + index);
}

ConstraintSource LookAtConstraint::GetSource(int index) const {
    if (index < 0 || index >= SourceCount()) return {};
    return sources_[static_cast<std::size_t>(index)];
}

void LookAtConstraint::SetSource(int index, const ConstraintSource& source) {
    if (index < 0 || index >= SourceCount()) return;
    sources_[static_cast<std::size_t>(index)] = source;
}

bool LookAtConstraint::TargetPoint(Vec3& point) const {
    Vec3 sum(0.0f);
    float total = 0.0f;
    for (const ConstraintSource& source : sources_) {
        const Transform* transform = source.sourceTransform.Get();
        // The negated comparison also skips a NaN weight, which would otherwise spoil the whole
        // sum.
        if (!transform || !(source.weight > 0.0f)) continue;
        sum += transform->Position() * source.weight;
        total += source.weight;
    }
    // Avoids dividing by zero and leaves `point` untouched. Weights 1 at (4, 0, 0) and 3 at (0, 4,
    // 0) give (4, 12, 0) / 4 = (1, 3, 0).
    if (!(total > 0.0f)) return false;
    point = sum / total;
    return true;
}

void LookAtConstraint::Apply() {
    if (!constraintActive) return;
    Transform* transform = GetTransform();
    Vec3 target;
    const Transform* parent = transform->Parent();
    const Quat parentRotation = parent ? parent->Rotation() : Quat(1.0f, 0.0f, 0.0f, 0.0f);
    // The rest rotation is local, while SetRotation takes a world rotation, so the parent's
    // rotation goes in front.
    const Quat rest = parentRotation * rotationAtRest;
    if (!TargetPoint(target)) {
        transform->SetRotation(rest);
        return;
    }
    const Vec3 forward = target - transform->Position();
    // A direction this short cannot be normalised reliably, so the object keeps its present
    // rotation.
    if (glm::length(forward) < 1e-6f) return;  // nothing to look along
    const Vec3 direction = glm::normalize(forward);
    // An up along the look has no sideways part: take another.
    const Vec3 up = std::abs(glm::dot(direction, glm::normalize(worldUp))) > 0.9999f ? axis::Forward : worldUp;
    Quat look = LookRotation(direction, up);
    // Multiplied on the right, the roll turns about the object's own forward axis and leaves the
    // look direction unchanged.
    if (roll != 0.0f) look = look * glm::angleAxis(glm::radians(roll), axis::Forward);
    const float w = glm::clamp(weight, 0.0f, 1.0f);
    transform->SetRotation(w >= 1.0f ? look : glm::slerp(rest, look, w));
}

}  // namespace engine
