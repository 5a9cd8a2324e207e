/*
 * Decides whether a creature record is fit to build. Admit calls Validate, which walks the list
 * from Checks and stops at the first failure; a record that passes is moved into a
 * ValidatedCreatureData. Order matters: CheckStructure rules out null parts, which later checks
 * dereference without testing, and CheckKnownParts settles the ids before templates, links and
 * totals are examined. The checks share no state, so a check can rely on an earlier one only
 * through its place in the list.
 */
#include "creature/model/creature_validator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>

#include "core/database/database_manager.h"
#include "creature/model/body_part_kinds.h"
#include "creature/model/item_databases.h"
#include "engine/text/utf.h"

namespace vexmold {

namespace {

using Result = CreatureValidator::Result;

Result Fail(std::string reason) { return {false, std::move(reason)}; }

std::shared_ptr<BodyPart> FindItem(const DatabaseManager& items, const std::string& id) {
    if (id.empty()) return nullptr;
    return items.GetDatabaseEntry<BodyPart>(item_databases::kBodyParts, id);
}

std::string Text(const engine::Vec3& v) { return fmt::format("({}, {}, {})", v.x, v.y, v.z); }

// Measured in UTF-16 units, not bytes: 100 accented letters of two UTF-8 bytes each count as 100
// and stay within the limit of 128.
Result CheckLength(const std::string& text, const std::string& what) {
    const std::size_t length = engine::Utf16Length(text);
    if (length > static_cast<std::size_t>(CreatureValidator::MAX_STRING_LENGTH))
        return Fail(fmt::format("{} is {} units long (at most {})", what, length,
                                CreatureValidator::MAX_STRING_LENGTH));
    return {};
}

Result CheckRequiredString(const std::string& text, const std::string& what) {
    if (text.empty()) return Fail(what + " is empty");
    return CheckLength(text, what);
}

// The limit applies to the distance from the origin, not to each axis: (8000, 8000, 0) is about
// 11314 away and fails.
bool IsPositionValid(const engine::Vec3& position) {
    return CreatureValidator::IsFiniteVector(position) &&
           glm::length(position) <= CreatureValidator::MAX_POSITION_MAGNITUDE;
}

}  // namespace

bool CreatureValidator::IsInUnitRange(float value, float limit) {
    return std::isfinite(value) && value >= 0.0f && value <= limit;
}

bool CreatureValidator::IsValidColour(const engine::Color& colour) {
    return IsInUnitRange(colour.r, 1.0f) && IsInUnitRange(colour.g, 1.0f) && IsInUnitRange(colour.b, 1.0f) &&
           IsInUnitRange(colour.a, 1.0f);
}

bool CreatureValidator::IsFiniteVector(const engine::Vec3& vector) {
    return std::isfinite(vector.x) && std::isfinite(vector.y) && std::isfinite(vector.z);
}

bool CreatureValidator::IsValidRotation(const engine::Quat& rotation) {
    if (!std::isfinite(rotation.x) || !std::isfinite(rotation.y) || !std::isfinite(rotation.z) ||
        !std::isfinite(rotation.w))
        return false;
    const float norm =
        rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z + rotation.w * rotation.w;
    // `norm` is the squared length, so these bounds admit quaternions of length 0.1 to 2. Slightly
    // unnormalised rotations pass, while the zero quaternion, which describes no rotation, fails.
    return norm >= 0.01f && norm <= 4.0f;
}

bool CreatureValidator::IsValidMaterialValue(float value) {
    // Infinity must skip the unset test: the tolerance grows with the value, so it would be
    // infinite too and the comparison would succeed.
    if (std::isfinite(value)) {
        // Near -1 the tolerance is about 1e-6, so a tiny rounding error still counts as unset,
        // while -0.99 is neither unset nor within 0..1 and is refused.
        const float tolerance = std::max(std::max(std::fabs(value), 1.0f) * 1e-6f,
                                         8.0f * std::numeric_limits<float>::denorm_min());
        if (std::fabs(value - AttachedBodyPart::UNSET_MATERIAL_VALUE) <= tolerance) return true;
    }
    return IsInUnitRange(value, 1.0f);
}

Result CreatureValidator::CheckBone(const Bone& bone, const std::string& label) {
    if (!IsPositionValid(bone.position))
        return Fail(fmt::format("{}: position {} is not finite or beyond {}", label, Text(bone.position),
                                MAX_POSITION_MAGNITUDE));
    if (!IsValidRotation(bone.rotation))
        return Fail(fmt::format("{}: rotation ({}, {}, {}, {}) is not a valid rotation", label,
                                bone.rotation.x, bone.rotation.y, bone.rotation.z, bone.rotation.w));
    if (!IsInUnitRange(bone.weight, 100.0f))
        return Fail(fmt::format("{}: weight {} is outside 0..100", label, bone.weight));
    return {};
}

// Has to run first, because CheckStrings, the next in the list, already dereferences each part. An
// empty part list passes.
Result CreatureValidator::CheckStructure(const CreatureData& data, const DatabaseManager&) {
    const auto& parts = data.attachedBodyParts;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i]) return Fail(fmt::format("Part {} is missing", i));
    }
    return {};
}

// The name and pattern id may be empty. A part's id and GUID may not, since CheckKnownParts looks
// items up by id and CheckGraph links parts by GUID.
Result CreatureValidator::CheckStrings(const CreatureData& data, const DatabaseManager&) {
    if (Result r = CheckLength(data.name, "The name"); !r.ok) return r;
    if (Result r = CheckLength(data.patternID, "The pattern id"); !r.ok) return r;
    for (std::size_t i = 0; i < data.attachedBodyParts.size(); ++i) {
        const AttachedBodyPart& part = *data.attachedBodyParts[i];
        if (Result r = CheckRequiredString(part.bodyPartID, fmt::format("The id of part {}", i)); !r.ok)
            return r;
        if (Result r = CheckRequiredString(part.GUID, fmt::format("The GUID of part {}", i)); !r.ok) return r;
        if (const auto* extremity = dynamic_cast<const AttachedExtremity*>(&part)) {
            if (Result r = CheckRequiredString(extremity->connectedLimbGUID,
                                               fmt::format("The limb GUID of part {}", i));
                !r.ok)
                return r;
        }
    }
    return {};
}

Result CreatureValidator::CheckCounts(const CreatureData& data, const DatabaseManager&) {
    const std::size_t bones = data.bones.size();
    if (bones < static_cast<std::size_t>(MIN_BONES))
        return Fail(fmt::format("The creature has {} bones (at least {})", bones, MIN_BONES));
    if (bones > static_cast<std::size_t>(MAX_BONES))
        return Fail(fmt::format("The creature has {} bones (at most {})", bones, MAX_BONES));
    if (data.attachedBodyParts.size() > static_cast<std::size_t>(MAX_PARTS))
        return Fail(
            fmt::format("The creature has {} parts (at most {})", data.attachedBodyParts.size(), MAX_PARTS));
    return {};
}

// Covers the body's own bones; those of limb parts wait for CheckValues, after CheckTemplates has
// compared their number with the template.
Result CreatureValidator::CheckBones(const CreatureData& data, const DatabaseManager&) {
    for (std::size_t i = 0; i < data.bones.size(); ++i) {
        if (Result r = CheckBone(data.bones[i], fmt::format("Bone {}", i)); !r.ok) return r;
    }
    return {};
}

// Once this has passed, the null-item tests in CheckTemplates and CheckScales matter only when
// those checks are called on their own.
Result CreatureValidator::CheckKnownParts(const CreatureData& data, const DatabaseManager& items) {
    for (const auto& part : data.attachedBodyParts) {
        if (!FindItem(items, part->bodyPartID))
            return Fail(fmt::format("Unknown body part '{}'", part->bodyPartID));
    }
    return {};
}

// Compares the item's class, the constructor kind of its template and the class of the record.
// Both directions are tested: a Limb item needs an AttachedLimb record and the reverse, and
// likewise for extremities. Parts that are neither need only a constructible template with some
// constructor kind.
Result CreatureValidator::CheckTemplates(const CreatureData& data, const DatabaseManager& items) {
    for (const auto& part : data.attachedBodyParts) {
        const auto item = FindItem(items, part->bodyPartID);
        if (!item) continue;
        const std::string& id = part->bodyPartID;
        const BodyPartTemplates& templates = item->templates;
        if (!templates.constructible || templates.constructorKind == PartConstructorKind::None)
            return Fail(fmt::format("Body part '{}' has no template to build", id));
        const auto* limb = dynamic_cast<const AttachedLimb*>(part.get());
        const auto* extremity = dynamic_cast<const AttachedExtremity*>(part.get());
        if (dynamic_cast<const Limb*>(item.get())) {
            if (!limb) return Fail(fmt::format("Part '{}' is a limb but its record is not", id));
            if (templates.constructorKind != PartConstructorKind::Limb)
                return Fail(fmt::format("The template of limb '{}' has no limb constructor", id));
            // The counts must match exactly: for a template with 4 bones, a limb with 3 or 5 is
            // refused.
            if (limb->bones.size() != static_cast<std::size_t>(templates.limbBoneCount))
                return Fail(fmt::format("Limb '{}' has {} bones, its template {}", id, limb->bones.size(),
                                        templates.limbBoneCount));
        } else if (limb) {
            return Fail(fmt::format("Part '{}' is not a limb but its record is", id));
        }
        if (dynamic_cast<const Extremity*>(item.get())) {
            if (!extremity) return Fail(fmt::format("Part '{}' is an extremity but its record is not", id));
            if (templates.constructorKind != PartConstructorKind::Extremity)
                return Fail(fmt::format("The template of extremity '{}' has no extremity constructor", id));
        } else if (extremity) {
            return Fail(fmt::format("Part '{}' is not an extremity but its record is", id));
        }
    }
    return {};
}

// Goes through the parts once, in record order, so a limb has to come before the extremity that
// names it. With leg G1 followed by foot G2 naming G1, the leg is in `limbs` when the foot is
// reached; in reverse order the lookup fails. A second foot naming G1 is refused too, because
// `usedLimbs` already holds G1.
Result CreatureValidator::CheckGraph(const CreatureData& data, const DatabaseManager& items) {
    std::set<std::string, std::less<>> guids;
    std::map<std::string, std::shared_ptr<Limb>, std::less<>> limbs;
    std::set<std::string, std::less<>> usedLimbs;
    // Fits an int once CheckCounts has capped the bones at 20. The signed type also lets a
    // negative boneIndex be compared correctly.
    const int boneCount = static_cast<int>(data.bones.size());
    for (const auto& part : data.attachedBodyParts) {
        const std::string& id = part->bodyPartID;
        // Insertion reports whether the GUID was new. Refusing duplicates also keeps an entry in
        // `limbs` from being overwritten by a later part.
        if (!guids.insert(part->GUID).second) return Fail(fmt::format("GUID '{}' is used twice", part->GUID));
        if (part->boneIndex < 0 || part->boneIndex >= boneCount)
            return Fail(
                fmt::format("Part '{}' hangs from bone {} (0..{})", id, part->boneIndex, boneCount - 1));
        if (const auto* extremity = dynamic_cast<const AttachedExtremity*>(part.get())) {
            const auto limb = limbs.find(extremity->connectedLimbGUID);
            if (limb == limbs.end())
                return Fail(fmt::format("Extremity '{}' names limb '{}', which does not come before it", id,
                                        extremity->connectedLimbGUID));
            if (!limb->second || !limb->second->canAttachExtremity)
                return Fail(
                    fmt::format("Limb '{}' cannot carry extremity '{}'", extremity->connectedLimbGUID, id));
            if (!usedLimbs.insert(extremity->connectedLimbGUID).second)
                return Fail(
                    fmt::format("Limb '{}' already carries an extremity", extremity->connectedLimbGUID));
        }
        // Entered only after the part's own link has been checked, so a part cannot name itself.
        // Parts whose item is not a Limb stay out, and an extremity naming one gets the same
        // reason as for a missing limb.
        if (auto limbItem = std::dynamic_pointer_cast<Limb>(FindItem(items, id)))
            limbs[part->GUID] = std::move(limbItem);
    }
    return {};
}

Result CreatureValidator::CheckValues(const CreatureData& data, const DatabaseManager&) {
    if (!IsValidColour(data.primaryColour)) return Fail("The primary colour is not a valid colour");
    if (!IsValidColour(data.secondaryColour)) return Fail("The secondary colour is not a valid colour");
    if (!IsInUnitRange(data.shine, 1.0f)) return Fail(fmt::format("Shine {} is outside 0..1", data.shine));
    if (!IsInUnitRange(data.metallic, 1.0f))
        return Fail(fmt::format("Metallic {} is outside 0..1", data.metallic));
    for (const auto& part : data.attachedBodyParts) {
        const std::string& id = part->bodyPartID;
        const SerializableTransform& t = part->serializableTransform;
        if (!IsPositionValid(t.position))
            return Fail(fmt::format("Part '{}': position {} is not finite or beyond {}", id, Text(t.position),
                                    MAX_POSITION_MAGNITUDE));
        // A coarse limit on the vector's length. Zero and negative components pass here and are
        // caught by CheckScales, which compares each axis with the item's own range.
        if (!IsFiniteVector(t.scale) || glm::length(t.scale) > MAX_SCALE_MAGNITUDE)
            return Fail(fmt::format("Part '{}': scale {} is not finite or beyond {}", id, Text(t.scale),
                                    MAX_SCALE_MAGNITUDE));
        if (!IsValidRotation(t.rotation))
            return Fail(fmt::format("Part '{}': the rotation is not valid", id));
        const engine::Vec3& s = part->stretch;
        if (!IsFiniteVector(s) || std::fabs(s.x) > 1.0f || std::fabs(s.y) > 1.0f || std::fabs(s.z) > 1.0f)
            return Fail(fmt::format("Part '{}': stretch {} is outside -1..1", id, Text(s)));
        if (!IsValidColour(part->primaryColour))
            return Fail(fmt::format("Part '{}': the primary colour is not valid", id));
        if (!IsValidColour(part->secondaryColour))
            return Fail(fmt::format("Part '{}': the secondary colour is not valid", id));
        if (!IsValidMaterialValue(part->shine))
            return Fail(fmt::format("Part '{}': shine {} is neither unset nor within 0..1", id, part->shine));
        if (!IsValidMaterialValue(part->metallic))
            return Fail(
                fmt::format("Part '{}': metallic {} is neither unset nor within 0..1", id, part->metallic));
        // Limb bones obey the same limits as body bones; the label names both part and bone so
        // that the reason tells them apart.
        if (const auto* limb = dynamic_cast<const AttachedLimb*>(part.get())) {
            for (std::size_t b = 0; b < limb->bones.size(); ++b) {
                if (Result r = CheckBone(limb->bones[b], fmt::format("Part '{}' bone {}", id, b)); !r.ok)
                    return r;
            }
        }
    }
    return {};
}

// Bones count too: 20 bones leave room for 80 points of parts, and a total of exactly 100 passes.
Result CreatureValidator::CheckComplexity(const CreatureData& data, const DatabaseManager& items) {
    const int total = TotalComplexity(data, items);
    if (total > MAX_COMPLEXITY) return Fail(fmt::format("Complexity {} is above {}", total, MAX_COMPLEXITY));
    return {};
}

Result CreatureValidator::CheckScales(const CreatureData& data, const DatabaseManager& items) {
    for (const auto& part : data.attachedBodyParts) {
        const auto item = FindItem(items, part->bodyPartID);
        if (!item) continue;
        // The margin widens the item's range on both sides, but the lower bound stays at 0.01 or
        // more, which keeps out zero and negative scales. An item range of 0.5..2 becomes 0.01..7.
        const float low = std::max(item->minMaxScale.min - SCALE_MARGIN, 0.01f);
        const float high = item->minMaxScale.max + SCALE_MARGIN;
        const engine::Vec3& s = part->serializableTransform.scale;
        for (int c = 0; c < 3; ++c) {
            // Written as a negated range test so that NaN, for which both comparisons are false,
            // is refused.
            if (!(s[c] >= low && s[c] <= high))
                return Fail(fmt::format("Part '{}': scale {} is outside {}..{}", part->bodyPartID, Text(s),
                                        low, high));
        }
    }
    return {};
}

Result CreatureValidator::CheckHealth(const CreatureData& data, const DatabaseManager& items) {
    const int total = TotalPartHealth(data, items);
    if (total > MAX_TOTAL_PART_HEALTH)
        return Fail(fmt::format("Total part health {} is above {}", total, MAX_TOTAL_PART_HEALTH));
    return {};
}

int CreatureValidator::TotalPartHealth(const CreatureData& data, const DatabaseManager& items) {
    long long total = 0;
    for (const auto& part : data.attachedBodyParts) {
        // Null parts are skipped because this can be called on a record that has not passed
        // CheckStructure.
        if (!part) continue;
        if (const auto item = FindItem(items, part->bodyPartID)) total += item->health;
    }
    // Narrowed only after summing in long long, so a total beyond int is pinned to the int limit
    // and still compares as above the maximum instead of wrapping round.
    return static_cast<int>(
        std::clamp<long long>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int CreatureValidator::TotalComplexity(const CreatureData& data, const DatabaseManager& items) {
    // Each bone counts as 1: a creature with 5 bones and parts of complexity 3 and 4 totals 12.
    long long total = static_cast<long long>(data.bones.size());
    for (const auto& part : data.attachedBodyParts) {
        if (!part) continue;
        if (const auto item = FindItem(items, part->bodyPartID)) total += item->complexity;
    }
    return static_cast<int>(
        std::clamp<long long>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A null record, null parts and parts with an empty id do not count as unknown, so false does not
// mean that the record would pass CheckKnownParts.
bool CreatureValidator::HasUnknownParts(const CreatureData* data, const DatabaseManager& items) {
    if (!data) return false;
    const auto& parts = data->attachedBodyParts;
    return std::any_of(parts.begin(), parts.end(), [&](const auto& part) {
        return part && !part->bodyPartID.empty() && !FindItem(items, part->bodyPartID);
    });
}

const std::vector<CreatureValidator::Check>& CreatureValidator::Checks() {
    // Built once, on the first call, and reused. A new check belongs after those whose results it
    // relies on.
    static const std::vector<Check> checks{CheckStructure,  CheckStrings,   CheckCounts, CheckBones,
                                           CheckKnownParts, CheckTemplates, CheckGraph,  CheckValues,
                                           CheckComplexity, CheckScales,    CheckHealth};
    return checks;
}

// Takes the record by value, so a caller may move it in or keep its own. On refusal `record` stays
// empty and only the reason is returned.
CreatureValidator::Admission CreatureValidator::Admit(CreatureData data, const DatabaseManager& items) {
    Admission admission;
    if (Validate(data, items, &admission.reason))
        admission.record.emplace(ValidatedCreatureData(std::move(data)));
    return admission;
}

bool CreatureValidator::Validate(const CreatureData* data, const DatabaseManager& items,
                                 std::string* reason) {
    // Cleared first so that a string reused between calls does not keep an old reason after a
    // success.
    if (reason) reason->clear();
    if (!data) return true;
    for (const Check& check : Checks()) {
        Result result = check(*data, items);
        if (!result.ok) {
            if (reason) *reason = std::move(result.reason);
            return false;
        }
    }
    return true;
}

}  // namespace vexmold
