// Turns its object toward the weighted average of its sources' positions (a source of weight 0
// counts for nothing). `weight` blends from the rotation at rest (0) to the full look (1), and
// `roll` turns it about the look axis. Applied in its late update, after the updates that move
// the sources, so it follows them within the same frame.
#pragma once

#include <vector>

#include "engine/math/math.h"
#include "engine/scene/behaviour.h"

namespace engine {

class Transform;

struct ConstraintSource {
    Ref<Transform> sourceTransform;
    float weight = 1.0f;
};

class LookAtConstraint final : public Behaviour {
public:
    bool constraintActive = true;
    float weight = 1.0f;
    // Degrees about the look axis.
    float roll = 0.0f;
    Vec3 worldUp = axis::Up;
    // The local rotation when the constraint does not apply (weight 0, or no source to look at).
    Quat rotationAtRest = Quat(1.0f, 0.0f, 0.0f, 0.0f);

    int SourceCount() const { return static_cast<int>(sources_.size()); }
    // The index of the new source.
    int AddSource(const ConstraintSource& source);
    void RemoveSource(int index);
    ConstraintSource GetSource(int index) const;
    void SetSource(int index, const ConstraintSource& source);
    const std::vector<ConstraintSource>& Sources() const { return sources_; }

    // The point looked at now; false when no live source has weight.
    bool TargetPoint(Vec3& point) const;
    // Applies the constraint now (LateUpdate does it every frame).
    void Apply();

protected:
    void LateUpdate() override { Apply(); }

private:
    std::vector<ConstraintSource> sources_;
};

}  // namespace engine
