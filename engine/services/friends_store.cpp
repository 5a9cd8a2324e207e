/*
 * Keeps one list of directed records for friendships, requests and blocks, and turns a record into
 * one player's view before it leaves the store. Calls that change relationships check their rules
 * first and refuse by throwing a ServiceError, then change records_, then notify listeners on each
 * side that can see the record. New records go to the end and erasing keeps the order, so the list
 * stays oldest first. Presence lives in its own map and goes out through Shown, so views, queries
 * and events mask it alike.
 */
#include "engine/services/friends_store.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/services/service_error.h"
#include "engine/services/service_ids.h"

namespace engine {
namespace {

constexpr std::size_t kRelationshipIdLength = 32;

// Callers rely on this not returning: AddFriendByName, for one, dereferences its account pointer
// right after the null check.
[[noreturn]] void Refuse(ServiceReason reason, const std::string& message) {
    throw ServiceError::Of(ServiceId::Friends, reason, message);
}

}  // namespace

std::vector<Relationship> FriendsStore::Relationships(const std::string& playerId) const {
    std::vector<Relationship> out;
    for (const auto& record : records_) {
        if (auto view = ViewFor(record, playerId)) out.push_back(std::move(*view));
    }
    return out;
}

std::vector<Relationship> FriendsStore::Relationships(const std::string& playerId, RelationshipType type) const {
    std::vector<Relationship> out = Relationships(playerId);
    std::erase_if(out, [type](const Relationship& r) { return r.type != type; });
    return out;
}

// Returns the first match, or null. With directed set only a record from a to b counts, otherwise
// either direction does. The pointer leads into records_, so the next push_back or erase may
// invalidate it.
const FriendsStore::Record* FriendsStore::FindBetween(const std::string& a, const std::string& b, Kind kind,
                                                      bool directed) const {
    for (const auto& record : records_) {
        if (record.kind != kind) continue;
        if (record.source == a && record.target == b) return &record;
        if (!directed && record.source == b && record.target == a) return &record;
    }
    return nullptr;
}

// Masks a copy, so presence_ keeps the availability the player really set. A player who never set
// a presence reads as Unknown, not Offline.
Presence FriendsStore::Shown(const std::string& playerId) const {
    auto it = presence_.find(playerId);
    Presence shown = it == presence_.end() ? Presence{} : it->second;
    if (shown.availability == Availability::Invisible) {
        shown.availability = Availability::Offline;
        shown.activity.clear();
    }
    return shown;
}

// Gives nothing when the player is on neither side. The member is the opposite side: for a request
// from A to B, A sees B as OutgoingRequest and B sees A as IncomingRequest.
std::optional<Relationship> FriendsStore::ViewFor(const Record& record, const std::string& playerId) const {
    const bool isSource = record.source == playerId;
    if (!isSource && record.target != playerId) return std::nullopt;
    if (record.kind == Kind::Block && !isSource) return std::nullopt;  // the blocked side is not told
    Relationship view;
    view.id = record.id;
    view.created = record.created;
    view.member.id = isSource ? record.target : record.source;
    // The name stays empty when the account is not found.
    if (const Account* account = accounts_.Find(view.member.id)) view.member.name = account->playerName;
    switch (record.kind) {
        case Kind::Friend:
            view.type = RelationshipType::Friend;
            view.member.presence = Shown(view.member.id);
            break;
        case Kind::Request: view.type = isSource ? RelationshipType::OutgoingRequest : RelationshipType::IncomingRequest; break;
        case Kind::Block: view.type = RelationshipType::Block; break;
    }
    return view;
}

template <class Fn>
void FriendsStore::ForListeners(const std::string& playerId, Fn fn) const {
    // The sinks are copied first, because a callback may call Listen or Unlisten and change
    // listeners_ during the loop. A sink removed that way is still called in this round.
    std::vector<FriendsEventSink> sinks;
    for (const auto& [id, listener] : listeners_) {
        if (listener.playerId == playerId) sinks.push_back(listener.sink);
    }
    for (const auto& sink : sinks) fn(sink);
}

// Each side receives its own view of the record, so a new block reaches the blocker's listeners
// alone.
void FriendsStore::NotifyAdded(const Record& record) {
    for (const std::string* side : {&record.source, &record.target}) {
        if (auto view = ViewFor(record, *side)) {
            ForListeners(*side, [&](const FriendsEventSink& sink) {
                if (sink.relationshipAdded) sink.relationshipAdded(*view);
            });
        }
    }
}

// The views are built from the record passed in, so this works after it has left records_.
void FriendsStore::NotifyDeleted(const Record& record) {
    for (const std::string* side : {&record.source, &record.target}) {
        if (auto view = ViewFor(record, *side)) {
            ForListeners(*side, [&](const FriendsEventSink& sink) {
                if (sink.relationshipDeleted) sink.relationshipDeleted(*view);
            });
        }
    }
}

void FriendsStore::Erase(const std::string& id) {
    auto it = std::find_if(records_.begin(), records_.end(), [&](const Record& r) { return r.id == id; });
    if (it == records_.end()) return;
    // The copy outlives the erase, and listeners are told only once the record is gone from the
    // store. An unknown id changes nothing and raises no event.
    const Record removed = *it;
    records_.erase(it);
    NotifyDeleted(removed);
}

// If A asks B, a Request from A to B is stored. If B then calls this for A, that request is erased
// and a Friend record takes its place, with a new id and creation time.
Relationship FriendsStore::AddFriend(const std::string& playerId, const std::string& memberId) {
    if (memberId == playerId) Refuse(ServiceReason::FriendsSelf, "a player cannot befriend itself");
    if (!accounts_.Find(memberId)) Refuse(ServiceReason::FriendsPlayerNotFound, fmt::format("player '{}' not found", memberId));
    if (FindBetween(playerId, memberId, Kind::Block, false)) {
        Refuse(ServiceReason::FriendsBlocked, "one of the two players blocks the other");
    }
    // The request check is directed: repeating one's own request is refused, while a request from
    // the member passes on to be answered below.
    if (FindBetween(playerId, memberId, Kind::Friend, false) || FindBetween(playerId, memberId, Kind::Request, true)) {
        Refuse(ServiceReason::FriendsAlreadyExists, "the friendship or request exists already");
    }
    Record record{SecureToken(kRelationshipIdLength), Kind::Request, playerId, memberId, clock_.Now()};
    if (const Record* asked = FindBetween(memberId, playerId, Kind::Request, true)) {
        // The member asked first: this answer makes the friendship.
        record.kind = Kind::Friend;
        // The sides are copied before Erase, which leaves asked dangling. The friendship keeps the
        // first asker as source, and listeners hear the request's deletion before the friendship's
        // addition.
        record.source = asked->source;
        record.target = asked->target;
        Erase(std::string(asked->id));
    }
    records_.push_back(record);
    NotifyAdded(record);
    // The view cannot be empty here, since the player is one of the sides and the record is not a
    // block.
    return *ViewFor(record, playerId);
}

Relationship FriendsStore::AddFriendByName(const std::string& playerId, const std::string& memberName) {
    const Account* account = accounts_.FindByName(memberName);
    if (!account) Refuse(ServiceReason::FriendsPlayerNotFound, "no player has this name");
    return AddFriend(playerId, account->playerId);
}

// The type is matched as the player sees it: IncomingRequest rejects and OutgoingRequest cancels.
// A blocked player cannot lift the block, because ViewFor shows them none.
void FriendsStore::Delete(const std::string& playerId, RelationshipType type, const std::string& memberId) {
    for (const auto& record : records_) {
        auto view = ViewFor(record, playerId);
        if (view && view->type == type && view->member.id == memberId) {
            // Erase invalidates the loop's iterators, so the method must return at once.
            Erase(std::string(record.id));
            return;
        }
    }
    Refuse(ServiceReason::FriendsRelationshipNotFound, "no such relationship");
}

// An id that exists but is not visible to the player gets the same refusal as an unknown one.
void FriendsStore::DeleteById(const std::string& playerId, const std::string& relationshipId) {
    for (const auto& record : records_) {
        if (record.id == relationshipId && ViewFor(record, playerId)) {
            Erase(relationshipId);
            return;
        }
    }
    Refuse(ServiceReason::FriendsRelationshipNotFound, "no such relationship");
}

// The check for an existing block is directed, so two players can block each other with two
// separate records.
Relationship FriendsStore::AddBlock(const std::string& playerId, const std::string& memberId) {
    if (memberId == playerId) Refuse(ServiceReason::FriendsSelf, "a player cannot block itself");
    if (!accounts_.Find(memberId)) Refuse(ServiceReason::FriendsPlayerNotFound, fmt::format("player '{}' not found", memberId));
    if (FindBetween(playerId, memberId, Kind::Block, true)) Refuse(ServiceReason::FriendsAlreadyExists, "already blocked");
    // The search restarts after each Erase because the old pointer is no longer valid. Both sides
    // hear these deletions, but not the block that follows.
    for (Kind kind : {Kind::Friend, Kind::Request}) {
        while (const Record* between = FindBetween(playerId, memberId, kind, false)) Erase(std::string(between->id));
    }
    Record record{SecureToken(kRelationshipIdLength), Kind::Block, playerId, memberId, clock_.Now()};
    records_.push_back(record);
    NotifyAdded(record);
    return *ViewFor(record, playerId);
}

// Both checks come before the store, so a refused activity leaves the earlier presence in place.
// Exactly kMaxActivityLength bytes still pass.
void FriendsStore::SetPresence(const std::string& playerId, Availability availability, const std::string& activity) {
    if (activity.size() > kMaxActivityLength) {
        Refuse(ServiceReason::InvalidArgument, fmt::format("presence activity over {} bytes", kMaxActivityLength));
    }
    if (!activity.empty()) {
        // With exceptions turned off, malformed text gives a discarded value, which is refused
        // like an array or a number.
        const auto parsed = nlohmann::json::parse(activity, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) {
            Refuse(ServiceReason::InvalidArgument, "presence activity must be a JSON object");
        }
    }
    presence_[playerId] = Presence{availability, activity, clock_.Now()};
    const Presence shown = Shown(playerId);
    // Loops over a copy, since a callback may add or delete relationships.
    for (const auto& record : std::vector<Record>(records_)) {
        if (record.kind != Kind::Friend || (record.source != playerId && record.target != playerId)) continue;
        const std::string& other = record.source == playerId ? record.target : record.source;
        ForListeners(other, [&](const FriendsEventSink& sink) {
            if (sink.presenceUpdated) sink.presenceUpdated(playerId, shown);
        });
    }
}

std::optional<Presence> FriendsStore::PresenceOf(const std::string& playerId, const std::string& memberId) const {
    if (!FindBetween(playerId, memberId, Kind::Friend, false)) return std::nullopt;
    return Shown(memberId);
}

// Ids start at 1 and count up, so an id is not reused after Unlisten.
FriendsStore::ListenerId FriendsStore::Listen(const std::string& playerId, FriendsEventSink sink) {
    listeners_.emplace(++nextListener_, Listener{playerId, std::move(sink)});
    return nextListener_;
}

void FriendsStore::Unlisten(ListenerId id) { listeners_.erase(id); }

}  // namespace engine
