/*
 * Copies and resets creature records, sorts their parts into a build order, and turns records into
 * a compact binary form and back. NetworkSerialize serves both directions, because the serializer
 * it is given either writes or reads; the order of calls is therefore the format itself. Parts
 * travel as a table of distinct ids followed by the parts, which name their id by a one-byte
 * index. A writer runs InConstructionOrder first, so that limbs reach the receiver ahead of the
 * extremities hanging from them. Element counts are checked before a writer narrows them and
 * before a reader allocates for them.
 */
#include "creature/model/creature_data.h"

#include <algorithm>
#include <unordered_set>

#include "creature/model/creature_wire_codec.h"
#include "engine/log/log.h"

namespace vexmold {

namespace {

using engine::BufferSerializer;

// The fewest bytes a bone and a part can take on the wire: a reader checks counts against them.
constexpr std::size_t kWireBoneBytes = 20;
// The terms follow SerializePart: two flag bytes, the shortest GUID, the id index, the bone index,
// the position and the rotation, 25 bytes in all. Only fields sent for every part belong in the
// sum; counting an optional one, such as the stretch, would refuse valid short parts.
constexpr std::size_t kMinWirePartBytes = 1 + 1 + 4 + 1 + 2 + 12 + 4;
constexpr std::size_t kMinWireTextBytes = 4;

float SquaredLength(const engine::Vec3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
// Alpha counts as well: opaque black (0, 0, 0, 1) has a squared length of 1 and is a set colour,
// while (0, 0, 0, 0) is an unset one.
float SquaredLength(const engine::Color& c) { return c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a; }

// Called by writers before a count is cut to 16 bits: 1024 passes and 1025 fails. Without it,
// 65536 elements would be announced as 0.
void CheckElementCount(std::size_t count, const char* what) {
    if (count > static_cast<std::size_t>(CreatureData::MAX_WIRE_ELEMENTS)) {
        BufferSerializer::Fail("A creature with " + std::to_string(count) + " " + what + " cannot be sent: at most " +
                               std::to_string(CreatureData::MAX_WIRE_ELEMENTS));
    }
}

}  // namespace

CreatureData::CreatureData(const CreatureData& other)
    : name(other.name),
      bones(other.bones),
      patternID(other.patternID),
      scale(other.scale),
      offset(other.offset),
      primaryColour(other.primaryColour),
      secondaryColour(other.secondaryColour),
      shine(other.shine),
      metallic(other.metallic) {
    // The list holds unique_ptrs, so it cannot be copied like the other fields. Clone keeps the
    // derived kind of each part, and a null entry stays null so that indexes match in both lists.
    attachedBodyParts.reserve(other.attachedBodyParts.size());
    for (const auto& part : other.attachedBodyParts) attachedBodyParts.push_back(part ? part->Clone() : nullptr);
}

CreatureData& CreatureData::operator=(const CreatureData& other) {
    // The copy is completed before it is moved in, so an exception during cloning leaves this
    // record as it was. A temporary selects the move assignment, which is why this does not call
    // itself.
    if (this != &other) *this = CreatureData(other);
    return *this;
}

void CreatureData::Reset() {
    name = DEFAULT_TEXT;
    patternID = DEFAULT_TEXT;
    bones.clear();
    attachedBodyParts.clear();
    scale = {1.0f, 1.0f};
    offset = {0.25f, 0.0f};
    primaryColour = {1.0f, 1.0f, 1.0f, 1.0f};
    secondaryColour = {0.0f, 0.0f, 0.0f, 1.0f};
    shine = 0.0f;
    metallic = 0.0f;
}

// Walks the parts once, holding back extremities whose limb has not been placed yet. The pointers
// returned are borrowed from the caller's parts and last only as long as those do.
std::vector<AttachedBodyPart*> CreatureData::InConstructionOrder(std::span<AttachedBodyPart* const> parts) {
    std::vector<AttachedBodyPart*> result;
    result.reserve(parts.size());
    std::vector<AttachedExtremity*> pending;
    std::unordered_set<std::string> placed;
    for (AttachedBodyPart* part : parts) {
        if (!part) continue;
        auto* extremity = dynamic_cast<AttachedExtremity*>(part);
        // The lookup covers the GUIDs of all parts placed so far, not just limbs, so an extremity
        // may also hang from another extremity.
        if (extremity && !placed.contains(extremity->connectedLimbGUID)) {
            pending.push_back(extremity);
            continue;
        }
        result.push_back(part);
        placed.insert(part->GUID);
        // The new part may release waiting ones. Walking from the back keeps the index valid after
        // an erase, since only entries already visited shift. It also sets the order: with E1 and
        // E2 both waiting for L, the result is L, E2, E1. If H waits for F and F for L, in that
        // order, placing L releases F and then H in the same pass.
        for (std::size_t i = pending.size(); i-- > 0;) {
            if (!placed.contains(pending[i]->connectedLimbGUID)) continue;
            result.push_back(pending[i]);
            placed.insert(pending[i]->GUID);
            pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (!pending.empty()) {
        engine::Log::Warning("{} extremities hang from no limb of the creature; they are placed last", pending.size());
        // Orphans are kept rather than dropped, in their input order.
        result.insert(result.end(), pending.begin(), pending.end());
    }
    return result;
}

std::vector<AttachedBodyPart*> CreatureData::InConstructionOrder(const PartList& parts) {
    std::vector<AttachedBodyPart*> pointers;
    pointers.reserve(parts.size());
    for (const auto& part : parts) pointers.push_back(part.get());
    return InConstructionOrder(std::span<AttachedBodyPart* const>(pointers));
}

void CreatureData::NetworkSerialize(BufferSerializer& serializer) {
    // A writer sends this constant and passes the check below; a reader has it overwritten by the
    // received byte. The check comes before the other fields because their layout depends on the
    // version.
    std::uint8_t version = NETWORK_FORMAT_VERSION;
    serializer.SerializeValue(version);
    if (version != NETWORK_FORMAT_VERSION) {
        BufferSerializer::Fail("Creature format version " + std::to_string(version) + " is not supported (expected " +
                               std::to_string(NETWORK_FORMAT_VERSION) + ")");
    }
    serializer.SerializeValue(name);
    serializer.SerializeValue(patternID);
    serializer.SerializeValue(scale);
    serializer.SerializeValue(offset);
    CreatureWireCodec::SerializeColour(serializer, primaryColour);
    CreatureWireCodec::SerializeColour(serializer, secondaryColour);
    serializer.SerializeValue(shine);
    serializer.SerializeValue(metallic);
    SerializeBones(serializer, bones);
    SerializeAttachedBodyParts(serializer);
}

// Serves the spine and also the bones of each limb, so the limit of 1024 applies to one list, not
// to the whole creature.
void CreatureData::SerializeBones(BufferSerializer& serializer, std::vector<Bone>& list) {
    if (serializer.IsWriter()) CheckElementCount(list.size(), "bones");
    std::uint16_t count = static_cast<std::uint16_t>(list.size());
    serializer.SerializeValue(count);
    if (serializer.IsReader()) {
        if (count > MAX_WIRE_ELEMENTS) {
            BufferSerializer::Fail("A bone count of " + std::to_string(count) + " is over the limit of " +
                                   std::to_string(MAX_WIRE_ELEMENTS));
        }
        // Done before the allocation: 1024 bones need 20480 bytes, so a message too short for its
        // own count fails here.
        serializer.CheckCount(count, kWireBoneBytes, "bone list");
        list = std::vector<Bone>(count);
    }
    for (Bone& bone : list) SerializeBone(serializer, bone);
}

// There are no optional fields, so the size is fixed: 12 bytes of position, 4 of rotation and 4 of
// weight, the sum in kWireBoneBytes.
void CreatureData::SerializeBone(BufferSerializer& serializer, Bone& bone) {
    serializer.SerializeValue(bone.position);
    CreatureWireCodec::SerializeRotation(serializer, bone.rotation);
    serializer.SerializeValue(bone.weight);
}

void CreatureData::SerializeAttachedBodyParts(BufferSerializer& serializer) {
    if (serializer.IsWriter()) {
        const auto nulls = std::count(attachedBodyParts.begin(), attachedBodyParts.end(), nullptr);
        if (nulls > 0) engine::Log::Warning("{} empty entries in the creature's parts are not sent", nulls);
        // Nulls are gone from this list, which SerializePart relies on when it dereferences a
        // part.
        const std::vector<AttachedBodyPart*> ordered = InConstructionOrder(attachedBodyParts);
        CheckElementCount(ordered.size(), "parts");

        // Ids are kept in order of first use: parts with the ids leg, leg and foot give the table
        // leg, foot and the indexes 0, 0, 1.
        std::vector<std::string> idTable;
        for (const AttachedBodyPart* part : ordered) {
            if (std::find(idTable.begin(), idTable.end(), part->bodyPartID) == idTable.end()) {
                idTable.push_back(part->bodyPartID);
            }
        }
        // The table's size is sent in one byte, where 256 would wrap to 0.
        if (idTable.size() > static_cast<std::size_t>(MAX_WIRE_PART_IDS)) {
            BufferSerializer::Fail("A creature with " + std::to_string(idTable.size()) +
                                   " distinct part ids cannot be sent: at most " + std::to_string(MAX_WIRE_PART_IDS));
        }
        std::uint8_t idCount = static_cast<std::uint8_t>(idTable.size());
        serializer.SerializeValue(idCount);
        for (std::string& id : idTable) serializer.SerializeValue(id);
        std::uint16_t partCount = static_cast<std::uint16_t>(ordered.size());
        serializer.SerializeValue(partCount);
        for (AttachedBodyPart* part : ordered) SerializePart(serializer, idTable, part);
        return;
    }

    std::uint8_t idCount = 0;
    serializer.SerializeValue(idCount);
    serializer.CheckCount(idCount, kMinWireTextBytes, "part id table");
    std::vector<std::string> idTable(idCount);
    for (std::string& id : idTable) serializer.SerializeValue(id);
    std::uint16_t partCount = 0;
    serializer.SerializeValue(partCount);
    if (partCount > MAX_WIRE_ELEMENTS) {
        BufferSerializer::Fail("A part count of " + std::to_string(partCount) + " is over the limit of " +
                               std::to_string(MAX_WIRE_ELEMENTS));
    }
    serializer.CheckCount(partCount, kMinWirePartBytes, "part list");
    // Parts are read into a local list, so a failure halfway leaves attachedBodyParts untouched
    // and frees the parts read so far.
    PartList parts(partCount);
    for (auto& part : parts) SerializeAttachedBodyPart(serializer, idTable, part);
    attachedBodyParts = std::move(parts);
}

void CreatureData::SerializeAttachedBodyPart(BufferSerializer& serializer, const std::vector<std::string>& idTable,
                                             std::unique_ptr<AttachedBodyPart>& part) {
    if (serializer.IsWriter()) {
        if (!part) BufferSerializer::Fail("An empty part cannot be sent");
        SerializePart(serializer, idTable, part.get());
    } else {
        part = SerializePart(serializer, idTable, nullptr);
    }
}

// Works in three steps: a writer fills the locals from the part, both directions pass them through
// the serializer, and a reader stores them in a part it has just made. The result is null when
// writing.
std::unique_ptr<AttachedBodyPart> CreatureData::SerializePart(BufferSerializer& serializer,
                                                              const std::vector<std::string>& idTable,
                                                              AttachedBodyPart* part) {
    std::unique_ptr<AttachedBodyPart> made;
    std::uint8_t flags = 0;
    std::uint8_t flags2 = 0;
    std::uint8_t idIndex = 0;
    std::int16_t bone = 0;
    engine::Vec3 position{0.0f};
    engine::Quat rotation = engine::QuatIdentity();
    engine::Vec3 partScale{1.0f};
    std::uint8_t scaleMode = SCALE_ONE;

    if (serializer.IsWriter()) {
        const auto* limb = dynamic_cast<const AttachedLimb*>(part);
        const auto* extremity = dynamic_cast<const AttachedExtremity*>(part);
        flags = limb ? TYPE_LIMB : (extremity ? TYPE_EXTREMITY : TYPE_PLAIN);
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        // The halves themselves are not used here. The flag records which form the GUID takes, so
        // that a reader picks the same one.
        if (CreatureWireCodec::TryGetGuidHalves(part->GUID, low, high)) flags |= FLAG_GUID_CANONICAL;
        // Written as "not less than" so that a NaN counts as present and is sent.
        if (!(SquaredLength(part->stretch) < PRESENCE_THRESHOLD)) flags |= FLAG_HAS_STRETCH;
        if (!(SquaredLength(part->primaryColour) < PRESENCE_THRESHOLD)) flags |= FLAG_HAS_PRIMARY_COLOUR;
        if (!(SquaredLength(part->secondaryColour) < PRESENCE_THRESHOLD)) flags |= FLAG_HAS_SECONDARY_COLOUR;
        if (part->hideMain) flags |= FLAG_HIDE_MAIN;
        if (part->hideFlipped) flags |= FLAG_HIDE_FLIPPED;
        if (part->shine != UNSET_MATERIAL_VALUE) flags2 |= FLAG2_HAS_SHINE;
        if (part->metallic != UNSET_MATERIAL_VALUE) flags2 |= FLAG2_HAS_METALLIC;

        const SerializableTransform& pose = part->serializableTransform;
        position = pose.position;
        rotation = pose.rotation;
        partScale = pose.scale;
        // A scale of (1, 1, 1) costs no bytes, (2, 2, 2) one float and (1, 2, 1) three. The
        // uniform case needs exact equality, so it loses nothing, whereas a scale within the
        // threshold of one is read back as exactly one.
        if (SquaredLength(partScale - engine::Vec3(1.0f)) < PRESENCE_THRESHOLD) {
            scaleMode = SCALE_ONE;
        } else if (partScale.x == partScale.y && partScale.y == partScale.z) {
            scaleMode = SCALE_UNIFORM;
        } else {
            scaleMode = SCALE_FULL;
        }
        flags2 |= static_cast<std::uint8_t>(scaleMode << SCALE_MODE_SHIFT);
        if (extremity && CreatureWireCodec::TryGetGuidHalves(extremity->connectedLimbGUID, low, high)) {
            flags2 |= FLAG2_LIMB_GUID_CANONICAL;
        }
        const auto at = std::find(idTable.begin(), idTable.end(), part->bodyPartID);
        // An id that is not in the table gives the table's size as its index, which a reader turns
        // into an empty id.
        idIndex = static_cast<std::uint8_t>(at - idTable.begin());
        bone = static_cast<std::int16_t>(part->boneIndex);  // cut to 16 bits, as the format says
    }

    serializer.SerializeValue(flags);
    serializer.SerializeValue(flags2);
    if (serializer.IsReader()) {
        // The kind must be known before any field is read, since it decides which fields follow.
        // The unused value 3 is read as a plain part.
        switch (flags & TYPE_MASK) {
            case TYPE_LIMB: made = std::make_unique<AttachedLimb>(); break;
            case TYPE_EXTREMITY: made = std::make_unique<AttachedExtremity>(); break;
            default: made = std::make_unique<AttachedBodyPart>(); break;
        }
        part = made.get();
        scaleMode = static_cast<std::uint8_t>((flags2 & SCALE_MODE_MASK) >> SCALE_MODE_SHIFT);
    }
    AttachedBodyPart& record = *part;

    CreatureWireCodec::SerializeGuidOrString(serializer, (flags & FLAG_GUID_CANONICAL) != 0, record.GUID);
    serializer.SerializeValue(idIndex);
    serializer.SerializeValue(bone);
    serializer.SerializeValue(position);
    CreatureWireCodec::SerializeRotation(serializer, rotation);
    if (scaleMode == SCALE_UNIFORM) {
        float uniform = partScale.x;
        serializer.SerializeValue(uniform);
        partScale = engine::Vec3(uniform);
    } else if (scaleMode != SCALE_ONE) {
        serializer.SerializeValue(partScale);
    }
    // A field whose flag is clear takes no bytes, and a reader leaves it at the value the part was
    // constructed with.
    if (flags & FLAG_HAS_STRETCH) serializer.SerializeValue(record.stretch);
    if (flags & FLAG_HAS_PRIMARY_COLOUR) CreatureWireCodec::SerializeColour(serializer, record.primaryColour);
    if (flags & FLAG_HAS_SECONDARY_COLOUR) CreatureWireCodec::SerializeColour(serializer, record.secondaryColour);
    if (flags2 & FLAG2_HAS_SHINE) serializer.SerializeValue(record.shine);
    if (flags2 & FLAG2_HAS_METALLIC) serializer.SerializeValue(record.metallic);
    if (auto* limb = dynamic_cast<AttachedLimb*>(&record)) SerializeBones(serializer, limb->bones);
    if (auto* extremity = dynamic_cast<AttachedExtremity*>(&record)) {
        CreatureWireCodec::SerializeGuidOrString(serializer, (flags2 & FLAG2_LIMB_GUID_CANONICAL) != 0,
                                                 extremity->connectedLimbGUID);
    }

    // Only a reader stores the locals. A writer doing so would put the bone index cut to 16 bits
    // back into the sender's record.
    if (serializer.IsReader()) {
        record.bodyPartID = idIndex < idTable.size() ? idTable[idIndex] : std::string();
        record.boneIndex = bone;
        record.serializableTransform.position = position;
        record.serializableTransform.rotation = rotation;
        record.serializableTransform.scale = partScale;
        record.hideMain = (flags & FLAG_HIDE_MAIN) != 0;
        record.hideFlipped = (flags & FLAG_HIDE_FLIPPED) != 0;
    }
    return made;
}

// Nothing is caught here, so a creature over the limits raises InvalidOperationError in the
// caller.
std::vector<std::uint8_t> CreatureData::ToWireBytes() const {
    auto writer = BufferSerializer::Writer();
    // Writing only reads the record.
    const_cast<CreatureData*>(this)->NetworkSerialize(writer);
    return writer.TakeBytes();
}

std::optional<CreatureData> CreatureData::FromWireBytes(std::span<const std::uint8_t> bytes, std::string* error) {
    auto reader = BufferSerializer::Reader(bytes);
    // The half-filled record stays local, so a failed read never reaches the caller.
    CreatureData creature;
    try {
        creature.NetworkSerialize(reader);
    } catch (const engine::InvalidOperationError& failure) {
        if (error) *error = failure.what();
        return std::nullopt;
    }
    return creature;
}

}  // namespace vexmold
