// The friends service as the game sees it: relationships of the signed-in player (friends,
// requests both ways, blocks), the calls that change them, presence, and their events.
#pragma once

#include <string>
#include <vector>

#include "engine/event/event.h"
#include "engine/routine/task.h"
#include "engine/services/friends_types.h"

namespace engine {

class IFriendsService {
public:
    virtual ~IFriendsService() = default;

    virtual Task<void> InitializeAsync() = 0;
    virtual bool IsInitialized() const = 0;
    virtual Task<void> ForceRelationshipsRefreshAsync() = 0;

    // The player's relationships (empty before initialisation), oldest first.
    virtual std::vector<Relationship> Relationships() const = 0;
    virtual std::vector<Relationship> Friends() const = 0;
    virtual std::vector<Relationship> IncomingFriendRequests() const = 0;
    virtual std::vector<Relationship> OutgoingFriendRequests() const = 0;
    virtual std::vector<Relationship> Blocks() const = 0;

    virtual Task<Relationship> AddFriendAsync(const std::string& memberId) = 0;
    virtual Task<Relationship> AddFriendByNameAsync(const std::string& memberName) = 0;
    virtual Task<void> DeleteFriendAsync(const std::string& memberId) = 0;
    virtual Task<void> DeleteIncomingFriendRequestAsync(const std::string& memberId) = 0;
    virtual Task<void> DeleteOutgoingFriendRequestAsync(const std::string& memberId) = 0;
    virtual Task<Relationship> AddBlockAsync(const std::string& memberId) = 0;
    virtual Task<void> DeleteBlockAsync(const std::string& memberId) = 0;

    // The activity is a JSON object (or empty).
    virtual Task<void> SetPresenceAsync(Availability availability, const std::string& activity) = 0;

    Event<const Relationship&> RelationshipAdded;
    Event<const Relationship&> RelationshipDeleted;
    Event<const std::string&, const Presence&> PresenceUpdated;
};

}  // namespace engine
