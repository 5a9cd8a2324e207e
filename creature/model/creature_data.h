// A creature as one record: its name, spine bones, attached parts, pattern, colours and material
// values. It is what the editor edits, the save files hold (JSON) and peers exchange (the compact
// wire format of NetworkSerialize).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "creature/model/attached_body_part.h"
#include "creature/model/bone.h"
#include "engine/json/json_archive.h"
#include "engine/math/color.h"
#include "engine/math/math.h"
#include "engine/net/buffer_serializer.h"

namespace vexmold {

class CreatureData {
public:
    using PartList = std::vector<std::unique_ptr<AttachedBodyPart>>;

    // The text a new record's pattern, and a reset record's name and pattern, start with.
    static constexpr const char* DEFAULT_TEXT = "Default";

    static constexpr std::uint8_t NETWORK_FORMAT_VERSION = 1;
    static constexpr float UNSET_MATERIAL_VALUE = AttachedBodyPart::UNSET_MATERIAL_VALUE;
    static constexpr int MAX_WIRE_ELEMENTS = 1024;
    static constexpr int MAX_WIRE_PART_IDS = 255;

    // Wire flags of a part: first byte.
    static constexpr std::uint8_t TYPE_MASK = 3;
    static constexpr std::uint8_t TYPE_PLAIN = 0;
    static constexpr std::uint8_t TYPE_LIMB = 1;
    static constexpr std::uint8_t TYPE_EXTREMITY = 2;
    static constexpr std::uint8_t FLAG_GUID_CANONICAL = 4;
    static constexpr std::uint8_t FLAG_HAS_STRETCH = 8;
    static constexpr std::uint8_t FLAG_HAS_PRIMARY_COLOUR = 16;
    static constexpr std::uint8_t FLAG_HAS_SECONDARY_COLOUR = 32;
    static constexpr std::uint8_t FLAG_HIDE_MAIN = 64;
    static constexpr std::uint8_t FLAG_HIDE_FLIPPED = 128;
    // Second byte.
    static constexpr std::uint8_t FLAG2_HAS_SHINE = 1;
    static constexpr std::uint8_t FLAG2_HAS_METALLIC = 2;
    static constexpr std::uint8_t SCALE_MODE_MASK = 12;
    static constexpr std::uint8_t SCALE_MODE_SHIFT = 2;
    static constexpr std::uint8_t SCALE_ONE = 0;
    static constexpr std::uint8_t SCALE_UNIFORM = 1;
    static constexpr std::uint8_t SCALE_FULL = 2;
    static constexpr std::uint8_t FLAG2_LIMB_GUID_CANONICAL = 16;

    // 1e-5 squared in single precision: below it a stretch, colour or scale offset counts as none.
    static constexpr float PRESENCE_THRESHOLD = 9.99999944e-11f;

    std::string name;  // unset: empty
    std::vector<Bone> bones;  // index 0 at the back, the last at the head
    PartList attachedBodyParts;
    std::string patternID = DEFAULT_TEXT;
    engine::Vec2 scale{1.0f, 1.0f};     // pattern tiling
    engine::Vec2 offset{0.25f, 0.0f};  // pattern offset
    engine::Color primaryColour{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color secondaryColour{0.0f, 0.0f, 0.0f, 1.0f};
    float shine = 0.0f;
    float metallic = 0.0f;

    CreatureData() = default;
    // Copies own their parts: a copy shares nothing with the original.
    CreatureData(const CreatureData& other);
    CreatureData& operator=(const CreatureData& other);
    CreatureData(CreatureData&&) noexcept = default;
    CreatureData& operator=(CreatureData&&) noexcept = default;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& PatternID() const { return patternID; }
    void SetPatternID(std::string value) { patternID = std::move(value); }
    engine::Vec2 Tiling() const { return scale; }
    void SetTiling(const engine::Vec2& value) { scale = value; }
    engine::Vec2 Offset() const { return offset; }
    void SetOffset(const engine::Vec2& value) { offset = value; }
    engine::Color PrimaryColour() const { return primaryColour; }
    void SetPrimaryColour(const engine::Color& value) { primaryColour = value; }
    engine::Color SecondaryColour() const { return secondaryColour; }
    void SetSecondaryColour(const engine::Color& value) { secondaryColour = value; }
    float Shine() const { return shine; }
    void SetShine(float value) { shine = value; }
    float Metallic() const { return metallic; }
    void SetMetallic(float value) { metallic = value; }
    std::vector<Bone>& Bones() { return bones; }
    const std::vector<Bone>& Bones() const { return bones; }
    PartList& AttachedBodyParts() { return attachedBodyParts; }
    const PartList& AttachedBodyParts() const { return attachedBodyParts; }

    // Back to a new record's values, name and pattern set to DEFAULT_TEXT; the lists are emptied
    // in place.
    void Reset();

    // The parts (nulls left out) in an order where every extremity follows the limb it hangs
    // from; orphan extremities come last, with a warning. Otherwise the input order is kept.
    static std::vector<AttachedBodyPart*> InConstructionOrder(std::span<AttachedBodyPart* const> parts);
    static std::vector<AttachedBodyPart*> InConstructionOrder(const PartList& parts);

    // The compact wire form; raises engine::InvalidOperationError on any failure. A reader
    // replaces the record's contents, so read into a fresh record and drop it on failure.
    void NetworkSerialize(engine::BufferSerializer& serializer);
    static void SerializeBones(engine::BufferSerializer& serializer, std::vector<Bone>& bones);
    static void SerializeBone(engine::BufferSerializer& serializer, Bone& bone);
    void SerializeAttachedBodyParts(engine::BufferSerializer& serializer);
    static void SerializeAttachedBodyPart(engine::BufferSerializer& serializer, const std::vector<std::string>& idTable,
                                          std::unique_ptr<AttachedBodyPart>& part);

    // Conveniences over NetworkSerialize.
    std::vector<std::uint8_t> ToWireBytes() const;
    // A record, or nothing with the reason in `error`.
    static std::optional<CreatureData> FromWireBytes(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

private:
    // Writes `part`, or (reading, `part` null) returns the part read.
    static std::unique_ptr<AttachedBodyPart> SerializePart(engine::BufferSerializer& serializer,
                                                           const std::vector<std::string>& idTable,
                                                           AttachedBodyPart* part);
};

ENGINE_JSON_FIELDS(CreatureData, name, bones, attachedBodyParts, patternID, scale, offset, primaryColour,
                   secondaryColour, shine, metallic)

}  // namespace vexmold
