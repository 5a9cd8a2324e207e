// The component on each scene instance of an attached part (the main one and its mirrored twin),
// as far as the creature constructor drives it: set-up, pairing, attaching from a record,
// nearest bone, capturing, list membership. The part kinds implement the behaviour.
#pragma once

#include <memory>

#include "creature/model/attached_body_part.h"
#include "creature/model/body_part.h"
#include "engine/scene/behaviour.h"

namespace vexmold {

class CreatureConstructor;

class BodyPartConstructor : public engine::Behaviour {
public:
    // Set on the part template: the item this part is made from.
    std::shared_ptr<BodyPart> bodyPart;

    // True on the mirrored twin.
    virtual bool IsFlipped() const = 0;
    virtual void SetIsFlipped(bool flipped) = 0;
    // The other instance of the pair.
    virtual BodyPartConstructor* Flipped() const = 0;
    virtual void SetFlipped(BodyPartConstructor* partner) = 0;

    // Ties the instance to its creature (materials, lights).
    virtual void Setup(CreatureConstructor& creature) = 0;
    // Joins / leaves the creature's part lists.
    virtual void Register() = 0;
    virtual void Remove() = 0;
    // Applies the record and puts it into the creature's data, which owns it from then on.
    virtual void AttachFromRecord(std::unique_ptr<AttachedBodyPart> record) = 0;
    // The record in the creature's data; null before one is attached.
    virtual AttachedBodyPart* Record() const = 0;
    // Writes the scene state (nearest bone, transform, limb bones) into the record.
    virtual void CaptureRecord() = 0;
    // Called on the twin: links both ways and mirrors this instance.
    virtual void SetFlippedPartner(BodyPartConstructor& main) = 0;
    // The index of the creature bone nearest to the part; -1 when the creature has no bones.
    virtual int NearestBoneIndex() const = 0;
};

}  // namespace vexmold
