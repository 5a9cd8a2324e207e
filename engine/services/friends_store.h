// The friends service's rules: friendships, requests (a request answered by a request back becomes
// a friendship), blocks seen only by the blocker, and presence shown to friends. Ids of
// relationships are unguessable, as a friendship id also works as a shared secret.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/services/account_store.h"
#include "engine/services/friends_types.h"
#include "engine/services/service_clock.h"

namespace engine {

class FriendsStore {
public:
    static constexpr std::size_t kMaxActivityLength = 1024;
    using ListenerId = std::uint64_t;

    FriendsStore(ServiceClock& clock, AccountStore& accounts) : clock_(clock), accounts_(accounts) {}

    // Every relationship the player can see, oldest first.
    std::vector<Relationship> Relationships(const std::string& playerId) const;
    std::vector<Relationship> Relationships(const std::string& playerId, RelationshipType type) const;

    // A friend request, or the friendship when the member had asked first.
    Relationship AddFriend(const std::string& playerId, const std::string& memberId);
    Relationship AddFriendByName(const std::string& playerId, const std::string& memberName);
    // Ends the player's relationship of this kind with the member: unfriends, cancels or rejects a
    // request, lifts a block.
    void Delete(const std::string& playerId, RelationshipType type, const std::string& memberId);
    void DeleteById(const std::string& playerId, const std::string& relationshipId);
    // Blocks the member; a friendship or request between the two ends.
    Relationship AddBlock(const std::string& playerId, const std::string& memberId);

    // Sets the player's presence; the activity is a JSON object of at most kMaxActivityLength bytes.
    void SetPresence(const std::string& playerId, Availability availability, const std::string& activity);
    // The presence that the player's friend shows (invisible reads as offline); none for a non-friend.
    std::optional<Presence> PresenceOf(const std::string& playerId, const std::string& memberId) const;

    ListenerId Listen(const std::string& playerId, FriendsEventSink sink);
    void Unlisten(ListenerId id);

private:
    enum class Kind { Friend, Request, Block };
    struct Record {
        std::string id;
        Kind kind;
        std::string source;  // requester or blocker
        std::string target;
        double created;
    };
    struct Listener {
        std::string playerId;
        FriendsEventSink sink;
    };

    const Record* FindBetween(const std::string& a, const std::string& b, Kind kind, bool directed) const;
    std::optional<Relationship> ViewFor(const Record& record, const std::string& playerId) const;
    Presence Shown(const std::string& playerId) const;
    void Erase(const std::string& id);
    void NotifyAdded(const Record& record);
    void NotifyDeleted(const Record& record);
    template <class Fn>
    void ForListeners(const std::string& playerId, Fn fn) const;

    ServiceClock& clock_;
    AccountStore& accounts_;
    std::vector<Record> records_;
    std::map<std::string, Presence> presence_;
    std::map<ListenerId, Listener> listeners_;
    ListenerId nextListener_ = 0;
};

}  // namespace engine
