// Rations requests of one kind: one at a time, each started no sooner than 1.1 s after the
// previous one ended, and a queued request that has gone stale or missed its latest start is
// never sent (its caller sees a cancellation error).
#pragma once

#include <cmath>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "engine/routine/async_lock.h"
#include "engine/routine/task.h"
#include "engine/routine/task_errors.h"
#include "network/lobby/lobby_backend.h"
#include "network/lobby/lobby_retry_timings.h"

namespace vexmold {

class LobbyRequestPacer : public std::enable_shared_from_this<LobbyRequestPacer> {
public:
    // The whole milliseconds to wait for `seconds`, rounded up.
    static std::int32_t CeilMilliseconds(double seconds) {
        const double ms = std::ceil(seconds * 1000.0);
        if (!(ms > 0.0)) return 0;
        return ms >= static_cast<double>(std::numeric_limits<std::int32_t>::max())
                   ? std::numeric_limits<std::int32_t>::max()
                   : static_cast<std::int32_t>(ms);
    }

    // Backend time at which the last started request completed or failed.
    double LastRequestEnd() const { return lastRequestEnd_; }

    // Runs `request` when its turn comes, unless `isCurrent` then says no or the backend's time
    // is past `latestStart`.
    template <class T>
    engine::Task<T> RunAsync(std::shared_ptr<LobbyBackend> backend, std::function<bool()> isCurrent,
                             std::function<engine::Task<T>()> request,
                             double latestStart = std::numeric_limits<double>::infinity()) {
        const auto keep = shared_from_this();
        auto turn = co_await gate_.LockAsync();
        const double wait = lastRequestEnd_ - backend->NowSeconds() + LobbyRetryTimings::READ_SPACING;
        if (wait > 0.0) co_await backend->Delay(CeilMilliseconds(wait));
        if (!isCurrent() || backend->NowSeconds() > latestStart) throw engine::TaskCanceledError();
        std::optional<T> result;
        std::exception_ptr error;
        try {
            result.emplace(co_await request());
        } catch (...) {
            error = std::current_exception();
        }
        lastRequestEnd_ = backend->NowSeconds();
        turn.Release();
        if (error) std::rethrow_exception(error);
        co_return std::move(*result);
    }

private:
    engine::AsyncLock gate_;
    double lastRequestEnd_ = -std::numeric_limits<double>::infinity();
};

}  // namespace vexmold
