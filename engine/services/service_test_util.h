// Helpers shared by the services' tests.
#pragma once

#include <exception>
#include <utility>

#include "engine/services/service_error.h"

namespace engine::testing_util {

// The reason of the ServiceError that `fn` throws, or -1 when it throws none.
template <class Fn>
int ReasonOf(Fn&& fn) {
    try {
        std::forward<Fn>(fn)();
    } catch (const ServiceError& error) {
        return error.Reason();
    }
    return -1;
}

template <class Fn>
ServiceErrorKind KindOf(Fn&& fn) {
    try {
        std::forward<Fn>(fn)();
    } catch (const ServiceError& error) {
        return error.Kind();
    }
    throw std::logic_error("no service error was thrown");
}

constexpr int Reason(LobbyReason reason) { return static_cast<int>(reason); }
constexpr int Reason(ServiceReason reason) { return static_cast<int>(reason); }

}  // namespace engine::testing_util
