// Checks a creature record that came from outside (a peer, an imported file) against fixed
// limits and a runtime's body-part database before anything is built from it. The checks run in
// a fixed order; the first that fails stops validation and gives the one reason reported.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "creature/model/creature_data.h"
#include "creature/model/validated_creature_data.h"

namespace vexmold {

class DatabaseManager;

class CreatureValidator {
public:
    static constexpr int MIN_BONES = 2;
    static constexpr int MAX_BONES = 20;
    static constexpr int MAX_PARTS = 100;
    static constexpr int MAX_COMPLEXITY = 100;
    static constexpr int MAX_TOTAL_PART_HEALTH = 10000;
    static constexpr int MAX_STRING_LENGTH = 128;  // UTF-16 units
    static constexpr float SCALE_MARGIN = 5.0f;
    static constexpr float MAX_POSITION_MAGNITUDE = 9999.0f;
    static constexpr float MAX_SCALE_MAGNITUDE = 9999.0f;

    // Success, or the reason of the failure.
    struct Result {
        bool ok = true;
        std::string reason;
    };
    // Items are looked up in the body-part database of `items`; a manager without one throws
    // KeyNotFoundError out of the check (and out of Validate and Admit).
    using Check = std::function<Result(const CreatureData&, const DatabaseManager& items)>;

    // The record, ready to build, or the reason it was refused.
    struct Admission {
        std::optional<ValidatedCreatureData> record;
        std::string reason;
        explicit operator bool() const { return record.has_value(); }
    };

    // The gate in front of the constructor: every record from outside (a file, a text, a peer, a
    // preset) passes here before anything is built from it.
    static Admission Admit(CreatureData data, const DatabaseManager& items);

    // True for a null record. Every other record runs every check, including one without bones
    // (it fails the bone count). False with the first failing check's reason in `reason`.
    static bool Validate(const CreatureData* data, const DatabaseManager& items,
                         std::string* reason = nullptr);
    static bool Validate(const CreatureData& data, const DatabaseManager& items,
                         std::string* reason = nullptr) {
        return Validate(&data, items, reason);
    }

    // True when some part names an id the body-part database does not hold.
    static bool HasUnknownParts(const CreatureData* data, const DatabaseManager& items);
    // Over the parts whose items are known.
    static int TotalPartHealth(const CreatureData& data, const DatabaseManager& items);
    // Bone count plus the complexity of every known part.
    static int TotalComplexity(const CreatureData& data, const DatabaseManager& items);

    // Value predicates.
    static bool IsInUnitRange(float value, float limit);
    static bool IsValidColour(const engine::Color& colour);
    static bool IsFiniteVector(const engine::Vec3& vector);
    static bool IsValidRotation(const engine::Quat& rotation);
    // -1 (unset) or within 0..1.
    static bool IsValidMaterialValue(float value);

    static Result CheckStructure(const CreatureData& data, const DatabaseManager& items);
    static Result CheckStrings(const CreatureData& data, const DatabaseManager& items);
    static Result CheckCounts(const CreatureData& data, const DatabaseManager& items);
    static Result CheckBones(const CreatureData& data, const DatabaseManager& items);
    static Result CheckKnownParts(const CreatureData& data, const DatabaseManager& items);
    static Result CheckTemplates(const CreatureData& data, const DatabaseManager& items);
    static Result CheckGraph(const CreatureData& data, const DatabaseManager& items);
    static Result CheckValues(const CreatureData& data, const DatabaseManager& items);
    static Result CheckComplexity(const CreatureData& data, const DatabaseManager& items);
    static Result CheckScales(const CreatureData& data, const DatabaseManager& items);
    static Result CheckHealth(const CreatureData& data, const DatabaseManager& items);
    // One bone, its reason starting with `label`.
    static Result CheckBone(const Bone& bone, const std::string& label);

    // The checks in the order they run.
    static const std::vector<Check>& Checks();
};

}  // namespace vexmold
