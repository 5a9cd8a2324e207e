// The records of the friends service: relationships as one player sees them, and presence.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine {

enum class RelationshipType { Friend, IncomingRequest, OutgoingRequest, Block };

// The friends service's availability scale.
enum class Availability { Unknown, Online, Busy, Away, Invisible, Offline };

struct Presence {
    Availability availability = Availability::Unknown;
    std::string activity;  // a JSON object, or empty
    double lastSeen = 0.0;
    bool operator==(const Presence&) const = default;
};

struct RelationshipMember {
    std::string id;
    std::string name;                 // the member's player name
    std::optional<Presence> presence;  // friends only
};

// A relationship as one side sees it; both sides of a friendship or request see the same id.
struct Relationship {
    std::string id;
    RelationshipType type = RelationshipType::Friend;
    RelationshipMember member;
    double created = 0.0;
};

struct FriendsEventSink {
    std::function<void(const Relationship&)> relationshipAdded;
    std::function<void(const Relationship&)> relationshipDeleted;
    std::function<void(const std::string& memberId, const Presence&)> presenceUpdated;
};

}  // namespace engine
