/*
 * Turns the JSON text of a relay registry into checked entries and back, and searches and prunes
 * those entries in memory. Parse checks size, syntax and the outer shape, then has ParseEntry
 * check each allocation; a Failure thrown by a helper ends the parse with a reason and no partial
 * registry. The lookups return pointers into the entry list, so a caller can change an entry in
 * place before Serialize writes it out. Times are plain integers from the file or the caller, as
 * no clock is read here.
 */
#include "engine/services/relay_registry.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/net/udp_transport.h"

namespace engine {
namespace {

using nlohmann::json;

// These limits count bytes. The two checks below accept ASCII only, so for accepted text bytes and
// characters are the same number.
constexpr std::size_t kMaxIdLength = 64;
constexpr std::size_t kMaxPlayerIdLength = 128;
constexpr std::size_t kMaxRegionLength = 64;
constexpr std::size_t kMaxCodeLength = 16;

// Compares against explicit ASCII ranges, so the result does not depend on the locale. Empty text
// is refused.
bool IsToken(std::string_view text, std::size_t maxLength) {
    return !text.empty() && text.size() <= maxLength && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
               c == '_';
    });
}

// Unlike IsToken, this accepts empty text, so callers that need a value test for that themselves;
// a region may be empty. Bytes from 0x80 up fail whether char is signed or not: they are either
// negative or above 0x7E.
bool IsPrintable(std::string_view text, std::size_t maxLength) {
    return text.size() <= maxLength &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// Join codes match without regard to case. Codes of different length never match, because
// std::equal is given both ends. The casts are needed because toupper is undefined for negative
// char values.
bool SameCode(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
}

// Gives codes one spelling for use as set keys, consistent with SameCode.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// 1,099,511,627,776, the highest time accepted from a file.
constexpr std::int64_t kLatestTime = std::int64_t{1} << 40;

// Carries the reason from the parse helpers up to Parse, which catches this type alone. The
// helpers therefore check a value's JSON type before reading it, so that the library has no cause
// to throw its own type errors.
struct Failure {
    std::string why;
};

// The returned reference points into `object` and lives no longer than it does. The parser stores
// a non-negative number such as 4 as unsigned, so a request for an integer has to accept both
// number types.
const json& Member(const json& object, const char* name, json::value_t type) {
    auto it = object.find(name);
    if (it == object.end()) throw Failure{std::string("'") + name + "' is missing"};
    const bool numberWanted = type == json::value_t::number_integer;
    const bool matches =
        numberWanted ? (it->is_number_integer() || it->is_number_unsigned()) : it->type() == type;
    if (!matches) throw Failure{std::string("'") + name + "' has the wrong type"};
    return *it;
}

std::string Text(const json& object, const char* name) {
    return Member(object, name, json::value_t::string).get<std::string>();
}

// Both bounds are inclusive, and `high` must not be negative because it is cast to unsigned.
std::int64_t Integer(const json& object, const char* name, std::int64_t low, std::int64_t high) {
    const json& value = Member(object, name, json::value_t::number_integer);
    // Checked before the signed read: 18446744073709551615 would otherwise turn into -1 and be
    // judged as that number.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(high))
        throw Failure{std::string("'") + name + "' is out of range"};
    const auto number = value.get<std::int64_t>();
    if (number < low || number > high) throw Failure{std::string("'") + name + "' is out of range"};
    return number;
}

// Builds one entry or throws Failure at the first bad field. The order matters in places: the
// limit is read before the joined clients are counted, and lastSeen before it serves as the
// default for players without a time.
RelayRegistryEntry ParseEntry(const json& item) {
    if (!item.is_object()) throw Failure{"an allocation is not an object"};
    RelayRegistryEntry entry;
    RelayAllocation& allocation = entry.allocation;
    allocation.allocationId = Text(item, "allocationId");
    if (!IsToken(allocation.allocationId, kMaxIdLength)) throw Failure{"an allocation id is not valid"};
    allocation.hostPlayerId = Text(item, "hostPlayerId");
    if (allocation.hostPlayerId.empty() || !IsPrintable(allocation.hostPlayerId, kMaxPlayerIdLength))
        throw Failure{"a host player id is not valid"};
    allocation.maxConnections =
        static_cast<int>(Integer(item, "maxConnections", 1, RelayRegistry::kMaxConnections));
    allocation.region = Text(item, "region");
    if (!IsPrintable(allocation.region, kMaxRegionLength)) throw Failure{"a region is not valid"};
    allocation.endpoint = Text(item, "endpoint");
    if (!UdpEndpoint::Parse(allocation.endpoint)) throw Failure{"an endpoint is not an address and port"};
    entry.joinCode = Text(item, "joinCode");
    if (!entry.joinCode.empty() && !IsToken(entry.joinCode, kMaxCodeLength))
        throw Failure{"a join code is not valid"};
    entry.created = Integer(item, "created", 0, kLatestTime);
    // Files of older builds have no last-seen times: their allocations count as seen when made.
    entry.lastSeen = item.contains("lastSeen") ? Integer(item, "lastSeen", 0, kLatestTime) : entry.created;
    const json& joined = Member(item, "joined", json::value_t::object);
    if (joined.size() > static_cast<std::size_t>(allocation.maxConnections))
        throw Failure{"an allocation has more clients than its limit"};
    for (const auto& [player, id] : joined.items()) {
        if (player.empty() || !IsPrintable(player, kMaxPlayerIdLength))
            throw Failure{"a joined player id is not valid"};
        // The type test comes first because get_ref throws a library exception on a value that is
        // not a string.
        if (!id.is_string() || !IsToken(id.get_ref<const std::string&>(), kMaxIdLength))
            throw Failure{"a joined allocation id is not valid"};
        entry.joined.emplace(player, id.get<std::string>());
    }
    if (item.contains("joinedSeen")) {
        const json& seen = Member(item, "joinedSeen", json::value_t::object);
        for (const auto& pair : seen.items()) {
            const std::string& player = pair.key();
            // Also ensures the key has passed the player id checks, so it holds no zero byte and
            // c_str() below passes it whole.
            if (!entry.joined.contains(player)) throw Failure{"a last-seen time names no joined player"};
            entry.joinedSeen[player] = Integer(seen, player.c_str(), 0, kLatestTime);
        }
    }
    // Players without a time of their own inherit the allocation's, and times already read stay.
    // With lastSeen 40, joined players a and b, and a time of 50 for a alone, b gets 40.
    // Afterwards both maps have the same keys.
    for (const auto& [player, id] : entry.joined) entry.joinedSeen.try_emplace(player, entry.lastSeen);
    return entry;
}

}  // namespace

// All or nothing: one bad entry rejects the whole text. `error` may be null and is written only on
// failure.
std::optional<RelayRegistry> RelayRegistry::Parse(std::string_view text, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<RelayRegistry> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (text.size() > kMaxFileBytes) return fail("the registry is larger than its limit");
    // The last argument turns off parse exceptions, so malformed text comes back as a discarded
    // value.
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded()) return fail("the registry is not JSON");
    if (!document.is_object()) return fail("the registry is not an object");
    try {
        if (Integer(document, "version", kFormatVersion, kFormatVersion) != kFormatVersion)
            return fail("unknown registry version");
        const json& list = Member(document, "allocations", json::value_t::array);
        if (list.size() > kMaxAllocations) return fail("the registry holds more allocations than its limit");
        RelayRegistry registry;
        std::set<std::string> ids;
        std::set<std::string> codes;
        for (const json& item : list) {
            RelayRegistryEntry entry = ParseEntry(item);
            if (!ids.insert(entry.allocation.allocationId).second)
                return fail("an allocation id appears twice");
            // Compared in upper case, so "ab1" and "AB1" clash; FindJoinCode could otherwise reach
            // only the first. Many entries may have no code.
            if (!entry.joinCode.empty() && !codes.insert(Upper(entry.joinCode)).second)
                return fail("a join code appears twice");
            registry.entries_.push_back(std::move(entry));
        }
        return registry;
    } catch (const Failure& failure) {
        return fail(failure.why);
    }
}

std::string RelayRegistry::Serialize() const {
    json list = json::array();
    for (const RelayRegistryEntry& entry : entries_) {
        json joined = json::object();
        json joinedSeen = json::object();
        for (const auto& [player, id] : entry.joined) {
            joined[player] = id;
            // SeenOf supplies the allocation's time for a player without one, so each joined
            // player is written with a time.
            joinedSeen[player] = entry.SeenOf(player);
        }
        list.push_back(json{{"allocationId", entry.allocation.allocationId},
                            {"hostPlayerId", entry.allocation.hostPlayerId},
                            {"maxConnections", entry.allocation.maxConnections},
                            {"region", entry.allocation.region},
                            {"endpoint", entry.allocation.endpoint},
                            {"joinCode", entry.joinCode},
                            {"created", entry.created},
                            {"joined", std::move(joined)},
                            {"lastSeen", entry.lastSeen},
                            {"joinedSeen", std::move(joinedSeen)}});
    }
    return json{{"version", kFormatVersion}, {"allocations", std::move(list)}}.dump(2);
}

// Ids match exactly, including case. The pointer refers to the stored entry and must not be used
// after that entry is removed.
RelayRegistryEntry* RelayRegistry::FindAllocation(std::string_view allocationId) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const RelayRegistryEntry& entry) {
        return entry.allocation.allocationId == allocationId;
    });
    return it == entries_.end() ? nullptr : &*it;
}

RelayRegistryEntry* RelayRegistry::FindJoinCode(std::string_view joinCode) {
    // Entries without a code store an empty one, which an empty search would match.
    if (joinCode.empty()) return nullptr;
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const RelayRegistryEntry& entry) {
        return SameCode(entry.joinCode, joinCode);
    });
    return it == entries_.end() ? nullptr : &*it;
}

bool RelayRegistry::RemoveAllocation(std::string_view allocationId) {
    return std::erase_if(entries_, [&](const RelayRegistryEntry& entry) {
               return entry.allocation.allocationId == allocationId;
           }) > 0;
}

// Drops stale allocations first, then stale players from those that remain, and returns whether
// anything went. With oldest 100, an allocation last seen at 90 goes even if a player was seen at
// 150; one seen at 120 stays but loses a player seen at 80. A time of exactly 100 is kept.
bool RelayRegistry::RemoveUnseenSince(std::int64_t oldest) {
    bool removed = std::erase_if(entries_, [oldest](const RelayRegistryEntry& entry) {
                       return entry.lastSeen < oldest;
                   }) > 0;
    for (RelayRegistryEntry& entry : entries_) {
        for (auto it = entry.joined.begin(); it != entry.joined.end();) {
            if (entry.SeenOf(it->first) >= oldest) {
                ++it;
                continue;
            }
            // Must come before the next line, which destroys the key that `it` refers to.
            entry.joinedSeen.erase(it->first);
            it = entry.joined.erase(it);
            removed = true;
        }
    }
    return removed;
}

// Falls back to the allocation's own time when no time is stored. It does not check that the
// player has joined.
std::int64_t RelayRegistryEntry::SeenOf(const std::string& playerId) const {
    auto it = joinedSeen.find(playerId);
    return it == joinedSeen.end() ? lastSeen : it->second;
}

}  // namespace engine
