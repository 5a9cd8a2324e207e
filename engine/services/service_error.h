// The typed error of every online service: which service refused, in what way, a numeric reason
// and an optional inner error, so that callers can test a reason or search a whole error chain.
#pragma once

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

enum class ServiceId {
    Authentication,
    Lobby,
    Relay,
    Friends,
    CloudFunctions,
    RemoteConfig,
    Moderation,
    TextChat,
    CloudSave,
    Leaderboards,
    Analytics,
};

std::string_view ServiceName(ServiceId service);

// How a call failed, independent of the service.
enum class ServiceErrorKind {
    Refused,      // the service answered with a reason (not found, forbidden, invalid ...)
    Full,         // a limit of members or connections is reached
    RateLimited,  // too many requests of this kind; retry later
    Disposed,     // the object the call used (a handle, a client) is gone
    Unavailable,  // the service could not be reached (also the default injected failure)
};

// The reasons of the lobby service, numbered as it reports them.
enum class LobbyReason : int {
    ValidationError = 16000,
    LobbyNotFound = 16001,
    PlayerNotFound = 16002,
    LobbyConflict = 16003,
    LobbyFull = 16004,
    BadRequest = 16400,
    Unauthorized = 16401,
    Forbidden = 16403,
    EntityNotFound = 16404,
    Conflict = 16409,
    Gone = 16410,
    RateLimited = 16429,
    AlreadyUnsubscribed = 16602,
};

// Reasons of the other services (one small number range each).
enum class ServiceReason : int {
    None = 0,
    Unavailable = 1,
    Disposed = 2,
    InvalidArgument = 3,
    NotSignedIn = 10,
    RelayJoinCodeNotFound = 20001,
    RelayAllocationNotFound = 20002,
    RelayFull = 20003,
    FriendsPlayerNotFound = 30001,
    FriendsRelationshipNotFound = 30002,
    FriendsAlreadyExists = 30003,
    FriendsBlocked = 30004,
    FriendsSelf = 30005,
    FunctionNotFound = 40001,
    FunctionFailed = 40002,
    ChatNotLoggedIn = 50001,
    ChatChannelNotFound = 50002,
    ChatNotInChannel = 50003,
    CloudSaveKeyNotFound = 60001,
    LeaderboardEntryNotFound = 70002,
};

class ServiceError : public std::runtime_error {
public:
    ServiceError(ServiceId service, ServiceErrorKind kind, int reason, const std::string& message,
                 std::exception_ptr inner = nullptr);
    ServiceError(ServiceId service, int reason, const std::string& message, std::exception_ptr inner = nullptr)
        : ServiceError(service, ServiceErrorKind::Refused, reason, message, std::move(inner)) {}

    // A lobby-service error: its kind follows from the reason (full, rate-limited or refused).
    static ServiceError Lobby(LobbyReason reason, const std::string& message);
    static ServiceError Of(ServiceId service, ServiceReason reason, const std::string& message);
    static ServiceError Full(ServiceId service, const std::string& message);
    static ServiceError RateLimited(ServiceId service, const std::string& message);
    static ServiceError Disposed(ServiceId service, const std::string& message);
    static ServiceError Unavailable(ServiceId service, const std::string& message);

    ServiceId Service() const { return service_; }
    ServiceErrorKind Kind() const { return kind_; }
    int Reason() const { return reason_; }
    bool Is(LobbyReason reason) const { return service_ == ServiceId::Lobby && reason_ == static_cast<int>(reason); }
    bool Is(ServiceReason reason) const { return reason_ == static_cast<int>(reason); }
    const std::exception_ptr& Inner() const { return inner_; }

private:
    ServiceId service_;
    ServiceErrorKind kind_;
    int reason_;
    std::exception_ptr inner_;
};

// The service error that `error` holds, or none; only the outermost error is looked at.
const ServiceError* AsServiceError(const std::exception_ptr& error);

// Calls `visit` for the error and each inner error in turn (the inner error of a ServiceError, or
// the nested error of a std::nested_exception), until `visit` answers true or the chain ends.
// Answers whether `visit` answered true. Chains are followed at most 64 deep.
bool AnyInErrorChain(const std::exception_ptr& error, const std::function<bool(const std::exception&)>& visit);

// Whether the error, or one of its inner errors, is a disposed-object error.
bool IsDisposedError(const std::exception_ptr& error);

// The message of an error ("unknown error" for a non-standard one).
std::string ErrorMessage(const std::exception_ptr& error);

}  // namespace engine
