// The kinds of body part, grouped in four categories: accessories (detail, tail, weapon, wing),
// extremities (foot, hand), features (ear, eye, nose, mouth) and limbs (arm, leg).
#pragma once

#include <string>
#include <string_view>

#include "creature/model/body_part.h"
#include "creature/model/diet.h"

namespace vexmold {

// Sets no shared base complexity, so each accessory supplies its own: 1 for a detail, 3 for a
// weapon, 5 for a tail or wing.
class Accessory : public BodyPart {
protected:
    using BodyPart::BodyPart;
};

class Detail final : public Accessory {
public:
    // The default id is the same for every detail built without an argument, so pass an id where
    // two must be told apart; the other kinds work alike.
    explicit Detail(std::string id = "Detail") : Accessory(std::move(id)) {}
    int BaseComplexity() const override { return 1; }
    // The view points at a string literal, so it stays valid even after the part is destroyed.
    std::string_view CategoryName() const override { return "body-part.detail"; }
};

class Tail final : public Accessory {
public:
    explicit Tail(std::string id = "Tail") : Accessory(std::move(id)) {}
    int BaseComplexity() const override { return 5; }
    std::string_view CategoryName() const override { return "body-part.tail"; }
};

class Weapon final : public Accessory {
public:
    explicit Weapon(std::string id = "Weapon") : Accessory(std::move(id)) {}
    int BaseComplexity() const override { return 3; }
    std::string_view CategoryName() const override { return "body-part.weapon"; }
};

class Wing final : public Accessory {
public:
    explicit Wing(std::string id = "Wing") : Accessory(std::move(id)) {}
    int BaseComplexity() const override { return 5; }
    std::string_view CategoryName() const override { return "body-part.wing"; }
};

// Fixes the base complexity at 3 for both foot and hand, which therefore override only the
// category name.
class Extremity : public BodyPart {
public:
    int BaseComplexity() const override { return 3; }

protected:
    using BodyPart::BodyPart;
};

class Foot final : public Extremity {
public:
    explicit Foot(std::string id = "Foot") : Extremity(std::move(id)) {}
    std::string_view CategoryName() const override { return "body-part.foot"; }
};

class Hand final : public Extremity {
public:
    explicit Hand(std::string id = "Hand") : Extremity(std::move(id)) {}
    std::string_view CategoryName() const override { return "body-part.hand"; }
};

// Leaves base complexity to the concrete kinds, since a mouth (5) differs from an ear, eye or nose
// (2).
class Feature : public BodyPart {
protected:
    using BodyPart::BodyPart;
};

class Ear final : public Feature {
public:
    explicit Ear(std::string id = "Ear") : Feature(std::move(id)) {}
    int BaseComplexity() const override { return 2; }
    std::string_view CategoryName() const override { return "body-part.ear"; }
};

class Eye final : public Feature {
public:
    explicit Eye(std::string id = "Eye") : Feature(std::move(id)) {}
    int BaseComplexity() const override { return 2; }
    std::string_view CategoryName() const override { return "body-part.eye"; }
};

class Nose final : public Feature {
public:
    explicit Nose(std::string id = "Nose") : Feature(std::move(id)) {}
    int BaseComplexity() const override { return 2; }
    std::string_view CategoryName() const override { return "body-part.nose"; }
};

// The one kind here that changes how a part enters the statistics; both overrides run the BodyPart
// step first, then update the diet list.
class Mouth final : public Feature {
public:
    explicit Mouth(std::string id = "Mouth") : Feature(std::move(id)) {}
    // Removal searches for the value held at that moment, so keep it unchanged between AddTo and
    // RemoveFrom, or the old entry stays listed. None is listed like any other value.
    Diet diet = Diet::None;

    int BaseComplexity() const override { return 5; }
    std::string_view CategoryName() const override { return "body-part.mouth"; }
    // Also lists the diet (once per mouth) in the statistics.
    void AddTo(CreatureStatistics& statistics) const override;
    // Also takes one listing of the diet away.
    void RemoveFrom(CreatureStatistics& statistics) const override;
};

// Arm and leg share the base complexity of 7 and the attachment flag, which starts false and so
// must be set on each limb that is to take a hand or foot.
class Limb : public BodyPart {
public:
    // A hand or foot may attach to its tip.
    bool canAttachExtremity = false;
    int BaseComplexity() const override { return 7; }

protected:
    using BodyPart::BodyPart;
};

class Arm final : public Limb {
public:
    explicit Arm(std::string id = "Arm") : Limb(std::move(id)) {}
    std::string_view CategoryName() const override { return "body-part.arm"; }
};

// Differs from an arm only in its default id and category name.
class Leg final : public Limb {
public:
    explicit Leg(std::string id = "Leg") : Limb(std::move(id)) {}
    std::string_view CategoryName() const override { return "body-part.leg"; }
};

}  // namespace vexmold
