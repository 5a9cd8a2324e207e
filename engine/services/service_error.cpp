/*
 * Builds the typed errors of the online services and reads them back from exception pointers. The
 * factories pair a kind with a numeric reason, so callers can test either; the lobby numbers its
 * own reasons, so limit errors for it are routed through Lobby. The readers rethrow the stored
 * exception and catch it again to learn its type. AnyInErrorChain does this link by link, and
 * IsDisposedError is a search on top of it.
 */
#include "engine/services/service_error.h"

namespace engine {

std::string_view ServiceName(ServiceId service) {
    switch (service) {
        case ServiceId::Authentication: return "authentication";
        case ServiceId::Lobby: return "lobby";
        case ServiceId::Relay: return "relay";
        case ServiceId::Friends: return "friends";
        case ServiceId::CloudFunctions: return "cloud functions";
        case ServiceId::RemoteConfig: return "remote configuration";
        case ServiceId::Moderation: return "moderation";
        case ServiceId::TextChat: return "text chat";
        case ServiceId::CloudSave: return "cloud save";
        case ServiceId::Leaderboards: return "leaderboards";
        case ServiceId::Analytics: return "analytics";
    }
    return "service";
}

ServiceError::ServiceError(ServiceId service, ServiceErrorKind kind, int reason, const std::string& message,
                           std::exception_ptr inner)
    : std::runtime_error(message), service_(service), kind_(kind), reason_(reason), inner_(std::move(inner)) {}

// The kind stays Refused unless the reason names a limit: LobbyFull gives Full with 16004, while
// LobbyNotFound gives Refused with 16001.
ServiceError ServiceError::Lobby(LobbyReason reason, const std::string& message) {
    ServiceErrorKind kind = ServiceErrorKind::Refused;
    if (reason == LobbyReason::LobbyFull) kind = ServiceErrorKind::Full;
    if (reason == LobbyReason::RateLimited) kind = ServiceErrorKind::RateLimited;
    return ServiceError(ServiceId::Lobby, kind, static_cast<int>(reason), message);
}

ServiceError ServiceError::Of(ServiceId service, ServiceReason reason, const std::string& message) {
    return ServiceError(service, ServiceErrorKind::Refused, static_cast<int>(reason), message);
}

ServiceError ServiceError::Full(ServiceId service, const std::string& message) {
    if (service == ServiceId::Lobby) return Lobby(LobbyReason::LobbyFull, message);
    // Outside the lobby and the relay the reason is InvalidArgument (3), which a plain refusal can
    // carry too, so Kind is what tells a limit apart.
    const auto reason = service == ServiceId::Relay ? ServiceReason::RelayFull : ServiceReason::InvalidArgument;
    return ServiceError(service, ServiceErrorKind::Full, static_cast<int>(reason), message);
}

ServiceError ServiceError::RateLimited(ServiceId service, const std::string& message) {
    if (service == ServiceId::Lobby) return Lobby(LobbyReason::RateLimited, message);
    // The number is 16429 for the other services too, but Is(LobbyReason) also compares the
    // service: for a relay error it answers false, and Kind has to be tested.
    return ServiceError(service, ServiceErrorKind::RateLimited, static_cast<int>(LobbyReason::RateLimited), message);
}

ServiceError ServiceError::Disposed(ServiceId service, const std::string& message) {
    return ServiceError(service, ServiceErrorKind::Disposed, static_cast<int>(ServiceReason::Disposed), message);
}

ServiceError ServiceError::Unavailable(ServiceId service, const std::string& message) {
    return ServiceError(service, ServiceErrorKind::Unavailable, static_cast<int>(ServiceReason::Unavailable),
                        message);
}

const ServiceError* AsServiceError(const std::exception_ptr& error) {
    if (!error) return nullptr;
    try {
        std::rethrow_exception(error);
    } catch (const ServiceError& serviceError) {
        // The exception object lives as long as `error` holds it.
        return &serviceError;
    } catch (...) {
        return nullptr;
    }
}

bool AnyInErrorChain(const std::exception_ptr& error, const std::function<bool(const std::exception&)>& visit) {
    // Bounds the walk, so a chain that leads back to itself also ends, with false after 64 visits.
    constexpr int kMaxDepth = 64;
    std::exception_ptr link = error;
    for (int depth = 0; link && depth < kMaxDepth; ++depth) {
        std::exception_ptr next;
        try {
            std::rethrow_exception(link);
        } catch (const std::exception& current) {
            // An exception thrown by visit leaves the function, as the handlers of one try do not
            // cover each other.
            if (visit(current)) return true;
            // The inner error of a ServiceError goes before a nested one; with neither, next stays
            // null and the loop ends.
            if (const auto* serviceError = dynamic_cast<const ServiceError*>(&current); serviceError && serviceError->Inner()) {
                next = serviceError->Inner();
            } else if (const auto* nested = dynamic_cast<const std::nested_exception*>(&current)) {
                next = nested->nested_ptr();
            }
        } catch (...) {
            // A non-standard exception cannot be handed to visit and offers no link to follow, so
            // the search ends.
            return false;
        }
        link = next;
    }
    return false;
}

// A lobby refusal whose inner error is Disposed answers true, although its own kind is Refused.
bool IsDisposedError(const std::exception_ptr& error) {
    return AnyInErrorChain(error, [](const std::exception& current) {
        const auto* serviceError = dynamic_cast<const ServiceError*>(&current);
        return serviceError && serviceError->Kind() == ServiceErrorKind::Disposed;
    });
}

std::string ErrorMessage(const std::exception_ptr& error) {
    if (!error) return "no error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace engine
