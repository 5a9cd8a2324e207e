// Part constructors of limbs (a chain of bones with a bulge shape each and a tip where a hand or
// foot attaches) and of the extremities carried by a limb's tip.
#pragma once

#include <vector>

#include "creature/model/body_part_constructor.h"

namespace vexmold {

class ExtremityConstructor;

class LimbConstructor : public BodyPartConstructor {
public:
    // The limb bones, root first.
    std::vector<engine::Ref<engine::Transform>> bones;
    engine::Ref<engine::Transform> root;
    // The tip point where an extremity attaches.
    engine::Ref<engine::Transform> extremity;

    // (bone index, weight) after a limb bone's weight is set.
    engine::Event<int, float> OnSetLimbBoneWeight;

    void Register() override;
    void Remove() override;
    bool IsOffCentre() const override { return true; }
    void ApplyRecord(AttachedBodyPart& record) override;
    void CaptureRecord() override;
    void Flip(bool align) override;

    // Within 0..100; only when the limb's mesh has blend shapes.
    void SetLimbBoneWeight(int index, float weight);
    float GetLimbBoneWeight(int index) const;
    // Adds / takes `amount` on that one bone.
    void AddLimbBoneWeight(int index, float amount);
    void RemoveLimbBoneWeight(int index, float amount);
    ExtremityConstructor* ConnectedExtremity() const;
    void SetConnectedExtremity(ExtremityConstructor* connected);
    AttachedLimb* LimbRecord() const { return dynamic_cast<AttachedLimb*>(Record()); }

private:
    engine::Ref<BodyPartConstructor> connected_;
};

class ArmConstructor : public LimbConstructor {};

class LegConstructor : public LimbConstructor {
public:
    void Register() override;
    void Remove() override;

protected:
    // After animation: the tip (and what hangs from it) faces the creature's level forward.
    void LateUpdate() override;
};

class ExtremityConstructor : public BodyPartConstructor {
public:
    bool IsOffCentre() const override { return true; }
    // Finds the limb named by the record and attaches to it or its twin, whichever tip is nearer;
    // stays unattached when no limb has that GUID.
    void ApplyRecord(AttachedBodyPart& record) override;
    void Flip(bool align) override;
    // Links this instance with `limb` and the twins with each other, and sits on the tips.
    virtual void AttachToLimb(LimbConstructor& limb);
    virtual void DetachFromLimb();
    LimbConstructor* ConnectedLimb() const;

private:
    engine::Ref<BodyPartConstructor> limb_;
};

class HandConstructor : public ExtremityConstructor {
public:
    engine::Ref<engine::Transform> palm;
};

// Keeps its leg's tip at the foot's height above the creature's ground.
class FootConstructor : public ExtremityConstructor {
public:
    float baseOffset = 0.0f;
    float FootOffset() const;

    void AttachToLimb(LimbConstructor& limb) override;
    void DetachFromLimb() override;
    void SetScale(const engine::Vec3& scale, const MinMax& minMaxScale) override;

private:
    // Puts the last bone of the legs carrying this foot and its twin at `height` (creature space).
    void PlaceLegTips(float height);
};

}  // namespace vexmold
