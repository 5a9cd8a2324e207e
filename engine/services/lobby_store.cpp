/*
 * Keeps lobbies and event subscriptions in memory and carries out the players' calls on them
 * synchronously. A call that changes a lobby finds its entry with Require, checks rights and
 * input, alters the record, then goes through Touch, which raises the version, and Notify, which
 * reaches the subscribed sinks. Subscription records live apart from the lobbies and name them by
 * id, so deleting a lobby ends them without erasing them. Handlers are copied before they are
 * called, since one may call back into the store. The clock drives expiry through a listener held
 * from construction to destruction.
 */
#include "engine/services/lobby_store.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/services/service_error.h"
#include "engine/services/service_ids.h"

namespace engine {
namespace {

constexpr std::size_t kLobbyIdLength = 22;
constexpr std::size_t kLobbyCodeLength = 6;

// Throws and never returns; the attribute lets a function such as JoinByCode end in a refusal
// without a return statement.
[[noreturn]] void Refuse(LobbyReason reason, const std::string& message) {
    throw ServiceError::Lobby(reason, message);
}

// Accepts a text only when the whole of it is one finite number: "12.5" gives 12.5, while "12abc"
// stops short of the end and gives nothing. from_chars ignores the locale, skips no leading
// spaces, and does parse "inf" and "nan", which is why the finite check is needed. A NaN would
// otherwise compare as equal to any number.
std::optional<double> ParseNumber(const std::string& text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty() || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool IsNumericField(LobbyField field) {
    return field != LobbyField::Name && field != LobbyField::Data;
}

// The value of a field as a number (numeric fields) or a text (name, public data).
struct FieldValue {
    // False only for a data key that the lobby lacks or does not publish; the other fields always
    // have a value.
    bool present = true;
    double number = 0.0;
    std::string text;
};

// Fills the number or the text according to the field, in step with IsNumericField; a field added
// to one must be added to the other. The key matters only for LobbyField::Data.
FieldValue ReadField(const Lobby& lobby, LobbyField field, const std::string& key) {
    FieldValue v;
    switch (field) {
        case LobbyField::Name: v.text = lobby.name; break;
        case LobbyField::AvailableSlots: v.number = lobby.AvailableSlots(); break;
        case LobbyField::MaxPlayers: v.number = lobby.maxPlayers; break;
        case LobbyField::PlayerCount: v.number = static_cast<double>(lobby.players.size()); break;
        case LobbyField::Created: v.number = lobby.created; break;
        case LobbyField::LastUpdated: v.number = lobby.lastUpdated; break;
        case LobbyField::Data: {
            auto it = lobby.data.find(key);
            // Data that is not public counts as absent, whoever asks. Otherwise a query could
            // reveal a hidden value through which lobbies match or how they sort.
            if (it == lobby.data.end() || it->second.visibility != DataVisibility::Public) {
                v.present = false;
            } else {
                v.text = it->second.value;
            }
            break;
        }
    }
    return v;
}

// -1, 0, 1 comparing a lobby's field with a filter or another lobby's field.
int Compare(LobbyField field, const FieldValue& a, const FieldValue& b) {
    if (IsNumericField(field)) return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    if (field == LobbyField::Data) {
        // Data values are stored as text, so they compare as numbers only when both sides parse.
        // "10" against "9" gives 1 as numbers, where a text comparison would give -1.
        const auto na = ParseNumber(a.text);
        const auto nb = ParseNumber(b.text);
        if (na && nb) return *na < *nb ? -1 : (*na > *nb ? 1 : 0);
    }
    const int c = a.text.compare(b.text);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Tests one filter against one lobby. Relies on Query having refused numeric filters whose value
// does not parse and numeric fields combined with Contains.
bool Matches(const Lobby& lobby, const LobbyFilter& filter) {
    const FieldValue actual = ReadField(lobby, filter.field, filter.key);
    // An absent data value fails every operator, NotEqual included: a filter "mode is not x" does
    // not find lobbies without a public "mode".
    if (!actual.present) return false;
    if (filter.op == FilterOp::Contains) {
        // An empty filter value is found at position 0 of any text, so it matches every lobby that
        // has the field.
        return !IsNumericField(filter.field) && actual.text.find(filter.value) != std::string::npos;
    }
    FieldValue wanted;
    if (IsNumericField(filter.field)) {
        wanted.number = *ParseNumber(filter.value);  // checked before the query runs
    } else {
        wanted.text = filter.value;
    }
    const int c = Compare(filter.field, actual, wanted);
    switch (filter.op) {
        case FilterOp::Equal: return c == 0;
        case FilterOp::NotEqual: return c != 0;
        case FilterOp::Less: return c < 0;
        case FilterOp::LessOrEqual: return c <= 0;
        case FilterOp::Greater: return c > 0;
        case FilterOp::GreaterOrEqual: return c >= 0;
        case FilterOp::Contains: break;
    }
    return false;
}

// A change with a value sets or replaces the key, one without a value removes it; keys not named
// keep their data. Removing a key that is not there does nothing.
void ApplyChanges(LobbyData& data, const LobbyDataChanges& changes) {
    for (const auto& [key, value] : changes) {
        if (value) {
            data[key] = *value;
        } else {
            data.erase(key);
        }
    }
}

LobbyData PublicOnly(const LobbyData& data) {
    LobbyData out;
    for (const auto& [key, value] : data) {
        if (value.visibility == DataVisibility::Public) out.emplace(key, value);
    }
    return out;
}

}  // namespace

LobbyStore::LobbyStore(ServiceClock& clock, LobbyLimits limits) : clock_(clock), limits_(limits) {
    // The listener captures this, so it must be removed before the store goes away, and the clock
    // has to outlive the store because the destructor still calls it.
    clockListener_ = clock_.OnAdvanced([this](double) { ExpireLobbies(); });
}

LobbyStore::~LobbyStore() { clock_.RemoveListener(clockListener_); }

// Turns an unknown id into a LobbyNotFound refusal, so callers need no null check. The reference
// stays valid while other lobbies are added, as unordered_map does not move its elements on a
// rehash, but it dies with the entry in DeleteEntry.
LobbyStore::Entry& LobbyStore::Require(const std::string& lobbyId) {
    auto it = lobbies_.find(lobbyId);
    if (it == lobbies_.end()) Refuse(LobbyReason::LobbyNotFound, fmt::format("lobby '{}' not found", lobbyId));
    return it->second;
}

const LobbyStore::Entry& LobbyStore::Require(const std::string& lobbyId) const {
    return const_cast<LobbyStore*>(this)->Require(lobbyId);
}

// An id that was never issued and a disposed one fail alike. An inactive subscription passes,
// because SubscribeAgain has to be able to revive it.
LobbyStore::Subscription& LobbyStore::RequireSubscription(SubscriptionId id) {
    auto it = subscriptions_.find(id);
    if (it == subscriptions_.end() || it->second.disposed) {
        throw ServiceError::Disposed(ServiceId::Lobby, "the lobby events handle was disposed");
    }
    return it->second;
}

// Measures from the last accepted request; a refused one does not move the mark, so retrying early
// does not lengthen the wait. With an interval of 1.0 and a request accepted at 5.0, one at 5.5 is
// refused and one at 6.0 passes, since 1.0 is not less than 1.0.
void LobbyStore::CheckRate(std::map<std::string, double>& last, double interval, const std::string& playerId,
                           const char* what) {
    const double now = clock_.Now();
    auto it = last.find(playerId);
    if (it != last.end() && now - it->second < interval) {
        throw ServiceError::Lobby(LobbyReason::RateLimited, fmt::format("too many {} requests; retry later", what));
    }
    last[playerId] = now;
}

// Checks one key and value against the limits, in bytes and not characters; an empty key is
// refused, an empty value is allowed.
void LobbyStore::CheckValue(const std::string& key, const DataObject& value) const {
    if (key.empty() || key.size() > limits_.maxKeyLength) {
        Refuse(LobbyReason::ValidationError, fmt::format("data key of {} bytes is not allowed", key.size()));
    }
    if (value.value.size() > limits_.maxValueLength) {
        Refuse(LobbyReason::ValidationError, fmt::format("data value '{}' has {} bytes, more than {}", key,
                                                         value.value.size(), limits_.maxValueLength));
    }
}

void LobbyStore::CheckData(const LobbyData& data) const {
    for (const auto& [key, value] : data) CheckValue(key, value);
}

void LobbyStore::CheckChanges(const LobbyDataChanges& changes) const {
    for (const auto& [key, value] : changes) {
        // A removal has no value, so a default object stands in for it and the key still gets its
        // check.
        CheckValue(key, value.value_or(DataObject{}));
    }
}

void LobbyStore::CheckPlayerOptions(const LobbyPlayerOptions& options) const {
    CheckData(options.data);
    if (options.connectionInfo.size() > limits_.maxValueLength || options.allocationId.size() > limits_.maxValueLength) {
        Refuse(LobbyReason::ValidationError, "player connection data is too long");
    }
}

// Gives a member the full copy. Anyone else gets a copy without the join code, the non-public data
// of the lobby and its players, and the players' connection details. The stored lobby stays
// untouched because only the copy is edited.
Lobby LobbyStore::ViewFor(const Lobby& lobby, std::string_view viewer) const {
    if (lobby.HasPlayer(viewer)) return lobby;
    Lobby view = lobby;
    view.lobbyCode.clear();
    view.data = PublicOnly(lobby.data);
    for (auto& player : view.players) {
        player.data = PublicOnly(player.data);
        player.connectionInfo.clear();
        player.allocationId.clear();
    }
    return view;
}

// Run after the lobby has been altered and before Notify: it raises the version by one and copies
// it into the changes, so that listeners learn which version the change led to.
void LobbyStore::Touch(Entry& entry, LobbyChanges& changes) {
    entry.lobby.version += 1;
    entry.lobby.lastUpdated = clock_.Now();
    changes.version = entry.lobby.version;
}

// Calls the changed handlers of the lobby's active subscriptions. A non-empty exceptPlayer leaves
// out that player's own subscriptions; an empty one leaves out nobody.
void LobbyStore::Notify(const std::string& lobbyId, const LobbyChanges& changes, std::string_view exceptPlayer) {
    // The handlers are collected first and called after the loop, so a handler that subscribes or
    // unsubscribes cannot disturb the iteration. One that is unsubscribed by an earlier handler in
    // the same round still gets this change.
    std::vector<std::function<void(const LobbyChanges&)>> targets;
    for (const auto& [id, subscription] : subscriptions_) {
        if (subscription.lobbyId != lobbyId || !subscription.active || subscription.disposed) continue;
        if (!exceptPlayer.empty() && subscription.playerId == exceptPlayer) continue;
        if (subscription.sink.changed) targets.push_back(subscription.sink.changed);
    }
    for (const auto& target : targets) target(changes);
}

// Ends the active subscriptions of one player, or of everybody in the lobby when playerId is
// empty. The records stay in the map, inactive, so their handles can still be used with
// SubscribeAgain.
void LobbyStore::EndSubscriptions(const std::string& lobbyId, std::string_view playerId, bool kicked) {
    std::vector<LobbyEventSink> targets;
    for (auto& [id, subscription] : subscriptions_) {
        if (subscription.lobbyId != lobbyId || !subscription.active || subscription.disposed) continue;
        if (!playerId.empty() && subscription.playerId != playerId) continue;
        // Marked inactive before any handler runs, so a handler that asks IsSubscribed sees the
        // subscription as ended and a nested call does not end it twice.
        subscription.active = false;
        targets.push_back(subscription.sink);
    }
    for (const auto& sink : targets) {
        if (kicked && sink.kicked) sink.kicked();
        if (sink.stateChanged) sink.stateChanged(LobbyConnectionState::Unsubscribed);
    }
}

// Validates everything before building the entry, so a refused call leaves no trace. The creator
// becomes host and first player, and being a member gets the full record back.
Lobby LobbyStore::Create(const std::string& playerId, const std::string& name, int maxPlayers,
                         const CreateLobbyOptions& options) {
    if (name.empty() || name.size() > limits_.maxNameLength) {
        Refuse(LobbyReason::ValidationError, "a lobby needs a name of 1 to 128 bytes");
    }
    if (maxPlayers < 1 || maxPlayers > limits_.maxPlayersLimit) {
        Refuse(LobbyReason::ValidationError, fmt::format("player limit {} is outside 1..{}", maxPlayers,
                                                         limits_.maxPlayersLimit));
    }
    CheckData(options.data);
    CheckPlayerOptions(options.player);

    Entry entry;
    do {
        entry.lobby.id = SecureToken(kLobbyIdLength);
    } while (lobbies_.contains(entry.lobby.id));
    // Codes are drawn again until no present lobby has the same one; JoinByCode stops at the first
    // match and depends on this. The check walks all lobbies, as there is no index by code.
    bool codeTaken = true;
    while (codeTaken) {
        entry.lobby.lobbyCode = SecureCode(kLobbyCodeLength);
        codeTaken = std::any_of(lobbies_.begin(), lobbies_.end(),
                                [&](const auto& item) { return item.second.lobby.lobbyCode == entry.lobby.lobbyCode; });
    }
    const double now = clock_.Now();
    entry.lobby.name = name;
    entry.lobby.hostId = playerId;
    entry.lobby.maxPlayers = maxPlayers;
    entry.lobby.isPrivate = options.isPrivate;
    entry.lobby.data = options.data;
    entry.lobby.players.push_back({playerId, options.player.data, options.player.connectionInfo,
                                   options.player.allocationId, now, now});
    // Versions start at 1, which leaves 0 free to mean "not set" in FireChanged.
    entry.lobby.version = 1;
    entry.lobby.created = now;
    entry.lobby.lastUpdated = now;
    // Creation counts as the first heartbeat. With the default 30 seconds, a lobby made at 100
    // lasts without a ping until the clock reaches 130.
    entry.lastHeartbeat = now;
    // Rises with each created lobby and is never reused, so it gives Query a strict order by age
    // even for lobbies created at the same clock time.
    entry.sequence = ++nextSequence_;
    // The key is copied out first because the entry that holds the id is moved into the map by the
    // same call.
    const std::string id = entry.lobby.id;
    auto [it, inserted] = lobbies_.emplace(id, std::move(entry));
    return it->second.lobby;
}

Lobby LobbyStore::AddMember(Entry& entry, const std::string& playerId, const LobbyPlayerOptions& options) {
    Lobby& lobby = entry.lobby;
    // Tested before the free slots, so a member of a full lobby hears that it should reconnect and
    // not that the lobby is full.
    if (lobby.HasPlayer(playerId)) {
        Refuse(LobbyReason::LobbyConflict, "the player is already a member of this lobby; reconnect instead");
    }
    if (lobby.AvailableSlots() <= 0) Refuse(LobbyReason::LobbyFull, "the lobby is full");
    CheckPlayerOptions(options);
    const double now = clock_.Now();
    // Appended at the end, which keeps the players in order of joining; RemovePlayer picks the
    // next host by that order.
    lobby.players.push_back({playerId, options.data, options.connectionInfo, options.allocationId, now, now});
    LobbyChanges changes;
    changes.playersJoined.push_back(playerId);
    Touch(entry, changes);
    // The joining player is left out, as it receives the new state as the answer to its own call.
    Notify(lobby.id, changes, playerId);
    return lobby;
}

Lobby LobbyStore::JoinById(const std::string& playerId, const std::string& lobbyId, const JoinLobbyOptions& options) {
    Entry& entry = Require(lobbyId);
    // Members are let through here so that AddMember can refuse them with LobbyConflict, the more
    // precise reason.
    if (entry.lobby.isPrivate && !entry.lobby.HasPlayer(playerId)) {
        Refuse(LobbyReason::Forbidden, "a private lobby is joined by its code");
    }
    return AddMember(entry, playerId, options.player);
}

Lobby LobbyStore::JoinByCode(const std::string& playerId, const std::string& lobbyCode, const JoinLobbyOptions& options) {
    for (auto& [id, entry] : lobbies_) {
        // Possession of the code is enough, so isPrivate is not looked at. An empty code never
        // matches.
        if (!lobbyCode.empty() && entry.lobby.lobbyCode == lobbyCode) return AddMember(entry, playerId, options.player);
    }
    Refuse(LobbyReason::LobbyNotFound, "no lobby has this code");
}

// Works in three steps: refuse malformed options, collect the public lobbies that pass all
// filters, then sort them and cut out the requested page. Because the checks come first, bad
// options are refused even when there are no lobbies to search.
LobbyQueryResult LobbyStore::Query(const std::string& playerId, const QueryLobbiesOptions& options) const {
    if (options.count < 1 || options.count > QueryLobbiesOptions::kMaxCount) {
        Refuse(LobbyReason::BadRequest, fmt::format("a query asks for 1 to {} lobbies, not {}",
                                                    QueryLobbiesOptions::kMaxCount, options.count));
    }
    if (options.skip < 0) Refuse(LobbyReason::BadRequest, "a query cannot skip a negative number of lobbies");
    for (const auto& filter : options.filters) {
        if (filter.field == LobbyField::Data && filter.key.empty()) Refuse(LobbyReason::BadRequest, "a data filter needs a key");
        // Matches dereferences the parsed number without a test, so this check must stay ahead of
        // the search.
        if (IsNumericField(filter.field) && !ParseNumber(filter.value)) {
            Refuse(LobbyReason::BadRequest, fmt::format("filter value '{}' is not a number", filter.value));
        }
        if (IsNumericField(filter.field) && filter.op == FilterOp::Contains) {
            Refuse(LobbyReason::BadRequest, "a numeric field cannot be searched for text");
        }
    }
    for (const auto& order : options.order) {
        if (order.field == LobbyField::Data && order.key.empty()) Refuse(LobbyReason::BadRequest, "a data order needs a key");
    }

    std::vector<const Entry*> found;
    for (const auto& item : lobbies_) {
        const Entry& entry = item.second;
        // Private lobbies are left out even for their own members.
        if (entry.lobby.isPrivate) continue;
        // With no filters all_of is true, so each public lobby is found.
        const bool all = std::all_of(options.filters.begin(), options.filters.end(),
                                     [&](const LobbyFilter& filter) { return Matches(entry.lobby, filter); });
        if (all) found.push_back(&entry);
    }
    // The requested orders are tried in turn and the first one that tells two lobbies apart
    // decides. Two lobbies that both lack a data value compare as equal there and pass on to the
    // next order.
    std::sort(found.begin(), found.end(), [&](const Entry* a, const Entry* b) {
        for (const auto& order : options.order) {
            const FieldValue va = ReadField(a->lobby, order.field, order.key);
            const FieldValue vb = ReadField(b->lobby, order.field, order.key);
            if (va.present != vb.present) return va.present;  // lobbies without the value go last
            const int c = Compare(order.field, va, vb);
            if (c != 0) return order.descending ? c > 0 : c < 0;
        }
        // Newest first when nothing else decides. Sequences are unique, so the arbitrary iteration
        // order of the unordered map does not show in the result.
        return a->sequence > b->sequence;
    });
    LobbyQueryResult result;
    const std::size_t skip = static_cast<std::size_t>(options.skip);
    // A skip beyond the end gives an empty result, not an error. With 4 lobbies found, skip 2 and
    // count 3 give the lobbies at indexes 2 and 3.
    for (std::size_t i = skip; i < found.size() && result.results.size() < static_cast<std::size_t>(options.count); ++i) {
        // The view is made per asking player, so one page can hold full records of lobbies the
        // player is in beside reduced ones.
        result.results.push_back(ViewFor(found[i]->lobby, playerId));
    }
    return result;
}

Lobby LobbyStore::Get(const std::string& playerId, const std::string& lobbyId) {
    // Comes before the lookup, so a read that then fails with LobbyNotFound or Forbidden has used
    // up the player's interval too. The limit is per player, across different lobbies.
    CheckRate(lastRead_, limits_.readInterval, playerId, "lobby read");
    const Entry& entry = Require(lobbyId);
    if (entry.lobby.isPrivate && !entry.lobby.HasPlayer(playerId)) {
        Refuse(LobbyReason::Forbidden, "a private lobby is readable by its members only");
    }
    return ViewFor(entry.lobby, playerId);
}

Lobby LobbyStore::Reconnect(const std::string& playerId, const std::string& lobbyId) {
    // Has its own record of times, so a read just before does not block a reconnect. Reconnecting
    // changes nothing in the lobby; it only hands a member the full record again.
    CheckRate(lastReconnect_, limits_.reconnectInterval, playerId, "reconnect");
    const Entry& entry = Require(lobbyId);
    if (!entry.lobby.HasPlayer(playerId)) Refuse(LobbyReason::PlayerNotFound, "the player is not a member of the lobby");
    return entry.lobby;
}

// Host only. All checks come before the first assignment, so a refused update leaves the lobby as
// it was. Options that are absent keep their present value.
Lobby LobbyStore::Update(const std::string& playerId, const std::string& lobbyId, const UpdateLobbyOptions& options) {
    Entry& entry = Require(lobbyId);
    Lobby& lobby = entry.lobby;
    if (lobby.hostId != playerId) Refuse(LobbyReason::Forbidden, "only the host may change the lobby");
    if (options.name && (options.name->empty() || options.name->size() > limits_.maxNameLength)) {
        Refuse(LobbyReason::ValidationError, "a lobby needs a name of 1 to 128 bytes");
    }
    if (options.maxPlayers &&
        (*options.maxPlayers < static_cast<int>(lobby.players.size()) || *options.maxPlayers < 1 ||
         *options.maxPlayers > limits_.maxPlayersLimit)) {
        Refuse(LobbyReason::ValidationError, "the player limit must hold the present players and lie in 1..100");
    }
    if (options.hostId && !lobby.HasPlayer(*options.hostId)) {
        Refuse(LobbyReason::PlayerNotFound, "the new host is not a member of the lobby");
    }
    CheckChanges(options.data);

    LobbyChanges changes;
    if (options.name) lobby.name = *options.name;
    if (options.maxPlayers) lobby.maxPlayers = *options.maxPlayers;
    if (options.isPrivate) lobby.isPrivate = *options.isPrivate;
    changes.propertiesChanged = options.name || options.maxPlayers || options.isPrivate;
    // Naming the present host again is accepted but not reported as a host change. After a real
    // change the caller has lost its host rights for later calls.
    if (options.hostId && *options.hostId != lobby.hostId) {
        lobby.hostId = *options.hostId;
        changes.hostChanged = true;
    }
    ApplyChanges(lobby.data, options.data);
    changes.dataChanged = !options.data.empty();
    // Runs even when no option was given, so an empty update still raises the version and is
    // announced. The host's own subscriptions hear of it too, as no player is excepted.
    Touch(entry, changes);
    Notify(lobby.id, changes);
    return lobby;
}

Lobby LobbyStore::UpdatePlayer(const std::string& playerId, const std::string& lobbyId,
                               const std::string& targetPlayerId, const UpdatePlayerOptions& options) {
    Entry& entry = Require(lobbyId);
    Lobby& lobby = entry.lobby;
    auto it = std::find_if(lobby.players.begin(), lobby.players.end(),
                           [&](const LobbyPlayer& player) { return player.id == targetPlayerId; });
    // Applies to the host as well. Past this line both ids are equal, which is why the change
    // below can name playerId.
    if (targetPlayerId != playerId) Refuse(LobbyReason::Forbidden, "a player may change only its own entry");
    if (it == lobby.players.end()) Refuse(LobbyReason::PlayerNotFound, "the player is not a member of the lobby");
    // Checked in full before ApplyChanges, so a refusal does not leave the player's data half
    // changed.
    CheckChanges(options.data);
    if ((options.connectionInfo && options.connectionInfo->size() > limits_.maxValueLength) ||
        (options.allocationId && options.allocationId->size() > limits_.maxValueLength)) {
        Refuse(LobbyReason::ValidationError, "player connection data is too long");
    }
    ApplyChanges(it->data, options.data);
    // An absent option keeps the old text, while a present but empty one clears it.
    if (options.connectionInfo) it->connectionInfo = *options.connectionInfo;
    if (options.allocationId) it->allocationId = *options.allocationId;
    it->lastUpdated = clock_.Now();
    LobbyChanges changes;
    changes.playerDataChanged.push_back(playerId);
    Touch(entry, changes);
    Notify(lobby.id, changes);
    return lobby;
}

// Serves both leaving and being removed: a player may remove itself, and the host anyone. Either
// way the player's subscriptions get the kicked event followed by the unsubscribed state.
void LobbyStore::RemovePlayer(const std::string& playerId, const std::string& lobbyId, const std::string& targetPlayerId) {
    Entry& entry = Require(lobbyId);
    Lobby& lobby = entry.lobby;
    if (targetPlayerId != playerId && lobby.hostId != playerId) {
        Refuse(LobbyReason::Forbidden, "only the host may remove another player");
    }
    auto it = std::find_if(lobby.players.begin(), lobby.players.end(),
                           [&](const LobbyPlayer& player) { return player.id == targetPlayerId; });
    if (it == lobby.players.end()) Refuse(LobbyReason::PlayerNotFound, "the player is not a member of the lobby");
    lobby.players.erase(it);
    // Done before Notify, so the removed player does not receive the change that lists it as gone.
    EndSubscriptions(lobbyId, targetPlayerId, true);
    if (lobby.players.empty()) {
        // The last player takes the lobby with it. The entry and lobby references are dead after
        // this call, hence the immediate return.
        DeleteEntry(lobbyId);
        return;
    }
    LobbyChanges changes;
    changes.playersLeft.push_back(targetPlayerId);
    if (lobby.hostId == targetPlayerId) {
        // The longest-standing member takes over.
        lobby.hostId = lobby.players.front().id;
        changes.hostChanged = true;
    }
    Touch(entry, changes);
    Notify(lobbyId, changes);
}

void LobbyStore::Delete(const std::string& playerId, const std::string& lobbyId) {
    const Entry& entry = Require(lobbyId);
    if (entry.lobby.hostId != playerId) Refuse(LobbyReason::Forbidden, "only the host may delete the lobby");
    DeleteEntry(lobbyId);
}

void LobbyStore::Heartbeat(const std::string& playerId, const std::string& lobbyId) {
    Entry& entry = Require(lobbyId);
    if (entry.lobby.hostId != playerId) Refuse(LobbyReason::Forbidden, "only the host keeps the lobby alive");
    // Only this call renews the lifetime; updates, reads and joins do not. It raises no version
    // and sends no event.
    entry.lastHeartbeat = clock_.Now();
}

// Common end of a lobby for Delete, ExpireLobbies and the last player leaving. An id that is
// already gone is ignored, which ExpireLobbies needs when a handler has deleted a later lobby on
// its list.
void LobbyStore::DeleteEntry(const std::string& lobbyId) {
    auto it = lobbies_.find(lobbyId);
    if (it == lobbies_.end()) return;
    LobbyChanges changes;
    changes.lobbyDeleted = true;
    // Reports the last version the lobby had, without raising it; it has to be read before the
    // erase destroys the entry.
    changes.version = it->second.lobby.version;
    lobbies_.erase(it);
    // Order matters: the lobby is erased first, so handlers find it gone, and the change goes out
    // before EndSubscriptions, because Notify skips inactive subscriptions.
    Notify(lobbyId, changes);
    EndSubscriptions(lobbyId, {}, false);
}

void LobbyStore::ExpireLobbies() {
    const double now = clock_.Now();
    // Ids are collected first because DeleteEntry erases from the map being walked and runs
    // handlers that may change it as well.
    std::vector<std::string> expired;
    for (const auto& [id, entry] : lobbies_) {
        if (now - entry.lastHeartbeat >= limits_.expirySeconds) expired.push_back(id);
    }
    for (const auto& id : expired) DeleteEntry(id);
}

LobbyStore::SubscriptionId LobbyStore::Subscribe(const std::string& playerId, const std::string& lobbyId,
                                                 LobbyEventSink sink) {
    const Entry& entry = Require(lobbyId);
    if (!entry.lobby.HasPlayer(playerId)) Refuse(LobbyReason::Forbidden, "only members receive the lobby's events");
    // Ids start at 1 and are not reused, so 0 is never a valid subscription.
    const SubscriptionId id = ++nextSubscription_;
    Subscription& subscription = subscriptions_[id];
    subscription.playerId = playerId;
    subscription.lobbyId = lobbyId;
    subscription.sink = std::move(sink);
    subscription.active = true;
    // The handlers run from a copy, since one of them may dispose the subscription, which clears
    // the stored sink while the call is still under way.
    const LobbyEventSink copy = subscription.sink;
    if (copy.stateChanged) {
        copy.stateChanged(LobbyConnectionState::Subscribing);
        copy.stateChanged(LobbyConnectionState::Subscribed);
    }
    return id;
}

// Checks lobby and membership afresh, as the player may have been removed or the lobby deleted
// since the first subscribe. A subscription that is still active is no error: it reports
// Subscribed alone, without Subscribing.
void LobbyStore::SubscribeAgain(SubscriptionId id) {
    Subscription& subscription = RequireSubscription(id);
    const Entry& entry = Require(subscription.lobbyId);
    if (!entry.lobby.HasPlayer(subscription.playerId)) {
        Refuse(LobbyReason::Forbidden, "only members receive the lobby's events");
    }
    const bool wasActive = subscription.active;
    subscription.active = true;
    const LobbyEventSink copy = subscription.sink;
    if (copy.stateChanged) {
        if (!wasActive) copy.stateChanged(LobbyConnectionState::Subscribing);
        copy.stateChanged(LobbyConnectionState::Subscribed);
    }
}

void LobbyStore::Unsubscribe(SubscriptionId id) {
    Subscription& subscription = RequireSubscription(id);
    if (!subscription.active) {
        Refuse(LobbyReason::AlreadyUnsubscribed, "the lobby events handle is already unsubscribed");
    }
    // Set before the handler runs, so an unsubscribe from inside it is refused as a second one and
    // does not recurse.
    subscription.active = false;
    const LobbyEventSink copy = subscription.sink;
    if (copy.stateChanged) copy.stateChanged(LobbyConnectionState::Unsubscribed);
}

void LobbyStore::DisposeSubscription(SubscriptionId id) {
    auto it = subscriptions_.find(id);
    if (it == subscriptions_.end()) return;
    // The record stays so that later calls on the handle report a disposed handle.
    it->second.disposed = true;
    it->second.active = false;
    // Drops the handlers along with whatever they captured, although the record itself remains.
    it->second.sink = {};
}

bool LobbyStore::IsSubscribed(SubscriptionId id) const {
    auto it = subscriptions_.find(id);
    return it != subscriptions_.end() && it->second.active && !it->second.disposed;
}

// Fills in the lobby's present version when the given one is 0, and keeps any other value.
// Delivery goes by the subscriptions alone, so an id without a lobby is not refused.
void LobbyStore::FireChanged(const std::string& lobbyId, LobbyChanges changes) {
    if (const Lobby* lobby = Find(lobbyId); lobby && changes.version == 0) changes.version = lobby->version;
    Notify(lobbyId, changes);
}

// Calls only the kicked handlers. Unlike EndSubscriptions it leaves the subscriptions active and
// the player in the lobby.
void LobbyStore::FireKicked(const std::string& lobbyId, const std::string& playerId) {
    std::vector<std::function<void()>> targets;
    for (const auto& [id, subscription] : subscriptions_) {
        if (subscription.lobbyId == lobbyId && subscription.playerId == playerId && subscription.active &&
            subscription.sink.kicked) {
            targets.push_back(subscription.sink.kicked);
        }
    }
    for (const auto& target : targets) target();
}

// Also reaches inactive subscriptions, as long as they are not disposed, so a Subscribed report
// can bring back one that an Error had ended. Other states are passed on without touching the
// active flag.
void LobbyStore::FireConnectionState(const std::string& lobbyId, const std::string& playerId,
                                     LobbyConnectionState state) {
    std::vector<std::function<void(LobbyConnectionState)>> targets;
    for (auto& [id, subscription] : subscriptions_) {
        if (subscription.lobbyId != lobbyId || subscription.playerId != playerId || subscription.disposed) continue;
        if (state == LobbyConnectionState::Unsubscribed || state == LobbyConnectionState::Error) {
            subscription.active = false;
        } else if (state == LobbyConnectionState::Subscribed) {
            subscription.active = true;
        }
        if (subscription.sink.stateChanged) targets.push_back(subscription.sink.stateChanged);
    }
    for (const auto& target : targets) target(state);
}

void LobbyStore::DisposeSubscriptions(const std::string& lobbyId, const std::string& playerId) {
    for (auto& [id, subscription] : subscriptions_) {
        // Disposing only marks the record and does not erase it, so the loop over the same map
        // stays valid.
        if (subscription.lobbyId == lobbyId && subscription.playerId == playerId) DisposeSubscription(id);
    }
}

// The pointer refers to the stored lobby itself, with nothing hidden, and is valid only until that
// lobby is deleted.
const Lobby* LobbyStore::Find(std::string_view lobbyId) const {
    auto it = lobbies_.find(std::string(lobbyId));
    return it == lobbies_.end() ? nullptr : &it->second.lobby;
}

}  // namespace engine
