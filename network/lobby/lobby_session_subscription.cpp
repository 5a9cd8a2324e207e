// The lobby's event subscription: events are only hints that the lobby changed and are answered
// with forced, paced reads; the subscription repairs itself with back-off.
#include <exception>
#include <utility>

#include "engine/net/invalid_operation_error.h"
#include "engine/routine/async_lock.h"
#include "network/lobby/lobby_session_core.h"

namespace vexmold {

// Makes a fresh record, connects its listeners and starts the run that subscribes. Storing the
// record in the session also retires the previous one, since IsSubscriptionCurrent compares
// against it.
void LobbySessionCore::StartSubscription(const std::shared_ptr<LobbySession>& session) {
    if (!IsCurrent(session) || !backend_->IsRunning()) return;
    auto subscription = std::make_shared<LobbyEventsSubscription>();
    session->subscription = subscription;
    // Weak handles: the callback set belongs to the record, so strong ones would keep it alive.
    std::weak_ptr<LobbySessionCore> weakSelf = weak_from_this();
    std::weak_ptr<LobbySession> weakSession = session;
    std::weak_ptr<LobbyEventsSubscription> weakRecord = subscription;
    const auto hint = [weakSelf, weakSession, weakRecord] {
        auto self = weakSelf.lock();
        auto owner = weakSession.lock();
        auto record = weakRecord.lock();
        if (self && owner && record) self->HintRefresh(owner, record);
    };
    // The listeners are added before the request is sent, so no early event is lost. Their handles
    // are kept for DetachCallbacks.
    engine::LobbyEventCallbacks& callbacks = *subscription->callbacks;
    subscription->onLobbyChanged =
        callbacks.LobbyChanged.AddListener([hint](const engine::LobbyChanges&) { hint(); });
    subscription->onKicked = callbacks.KickedFromLobby.AddListener(hint);
    subscription->onStateChanged = callbacks.ConnectionStateChanged.AddListener(
        [weakSelf, weakSession, weakRecord](engine::LobbyConnectionState state) {
            auto self = weakSelf.lock();
            auto owner = weakSession.lock();
            auto record = weakRecord.lock();
            if (self && owner && record) self->OnConnectionStateChanged(owner, record, state);
        });
    // Kept in the record so that a later disconnect report can see whether a run is still active.
    subscription->runTask = RunSubscriptionAsync(session, subscription);
    Observe(subscription->runTask);
}

// The gate for every event and after the waits: a record stops counting when its session is
// replaced, the backend stops, it is detached, or a newer record takes its place.
bool LobbySessionCore::IsSubscriptionCurrent(
    const std::shared_ptr<LobbySession>& session,
    const std::shared_ptr<LobbyEventsSubscription>& subscription) const {
    return IsCurrent(session) && backend_->IsRunning() && !subscription->detached &&
           session->subscription == subscription;
}

void LobbySessionCore::DetachCallbacks(LobbyEventsSubscription& subscription) {
    // Set before the listeners go, so that a report still being delivered is ignored by
    // IsSubscriptionCurrent.
    subscription.detached = true;
    engine::LobbyEventCallbacks& callbacks = *subscription.callbacks;
    callbacks.LobbyChanged.RemoveListener(subscription.onLobbyChanged);
    callbacks.KickedFromLobby.RemoveListener(subscription.onKicked);
    callbacks.ConnectionStateChanged.RemoveListener(subscription.onStateChanged);
}

// Records the state for the run to read and starts a new run if the connection drops while none is
// active.
void LobbySessionCore::OnConnectionStateChanged(const std::shared_ptr<LobbySession>& session,
                                                const std::shared_ptr<LobbyEventsSubscription>& subscription,
                                                engine::LobbyConnectionState state) {
    if (!IsSubscriptionCurrent(session, subscription)) return;
    subscription->connectionState = state;
    switch (state) {
        case engine::LobbyConnectionState::Unsubscribed:
        case engine::LobbyConnectionState::Error:
            // Counted even while a run is active: that run compares the count with the one from
            // the start of its attempt and so notices a drop that it did not see itself.
            ++subscription->disconnectCount;
            if (!subscription->runTask.IsValid() || subscription->runTask.IsDone()) {
                subscription->runTask = RunSubscriptionAsync(session, subscription);
                Observe(subscription->runTask);
            }
            break;
        // Events may have been missed, so one read brings the snapshot up to date; the
        // subscription itself stays.
        case engine::LobbyConnectionState::Unsynced:
            HintRefresh(session, subscription);
            break;
        default:
            break;
    }
}

void LobbySessionCore::HintRefresh(const std::shared_ptr<LobbySession>& session,
                                   const std::shared_ptr<LobbyEventsSubscription>& subscription) {
    if (!IsSubscriptionCurrent(session, subscription)) return;
    // Counted before the check for a running task, which uses the number to learn that more hints
    // came during its read.
    ++session->hintCount;
    if (session->hintsTask.IsValid() && !session->hintsTask.IsDone()) return;
    session->hintsTask = RefreshHintsAsync(session, subscription);
    Observe(session->hintsTask);
}

// Turns any number of hints into as few reads as possible, and reads again only if a hint arrived
// after the last read began.
engine::Task<void> LobbySessionCore::RefreshHintsAsync(
    std::shared_ptr<LobbySession> session, std::shared_ptr<LobbyEventsSubscription> subscription) {
    const auto self = shared_from_this();
    // This read may have begun before the change that caused the hint. Without waiting for it, the
    // forced refresh below would join it and could miss the change.
    const engine::Task<LobbyRefreshResult> precedingRead = session->refreshTask;
    // The rest of this frame's events arrive first.
    co_await backend_->Delay(1);
    if (precedingRead.IsValid() && !precedingRead.IsDone()) co_await precedingRead;
    while (IsSubscriptionCurrent(session, subscription)) {
        // Taken before the read. Five hints in one frame give 5 and a single read; a sixth during
        // that read makes the numbers differ and costs one more.
        const std::int32_t hints = session->hintCount;
        const engine::Task<LobbyRefreshResult> refresh = RefreshSessionAsync(session, true);
        co_await refresh;
        if (session->hintCount == hints) co_return;
        co_await backend_->Delay(1);
    }
}

// Subscribes, or subscribes again with the handle it has, until the connection is reported as
// subscribed and a read has followed. Each failed round waits longer than the last; a disposed
// handle hands over to a new record.
engine::Task<void> LobbySessionCore::RunSubscriptionAsync(
    std::shared_ptr<LobbySession> session, std::shared_ptr<LobbyEventsSubscription> subscription) {
    const auto self = shared_from_this();
    const auto backend = backend_;
    const auto shared = shared_;
    co_await backend->Delay(1);
    std::int32_t retry = 0;
    bool logged = false;
    while (IsSubscriptionCurrent(session, subscription)) {
        // The count before this attempt, compared at the end to detect a drop in between.
        const std::int32_t request = subscription->disconnectCount;
        bool disposed = false;
        {
            // The lock covers only the service call. It must be free before the clean-up below,
            // which takes the same lock, and the read and the back-off should not hold up other
            // subscriptions.
            auto turn = co_await shared->subscriptionLock.LockAsync();
            // The wait for the lock can be long enough for the record to be retired.
            if (!IsSubscriptionCurrent(session, subscription)) co_return;
            std::exception_ptr error;
            try {
                if (!subscription->events) {
                    const auto subscribe =
                        backend->RequestSubscription(session->lobby.id, subscription->callbacks);
                    subscription->events = co_await subscribe;
                    if (!subscription->events ||
                        subscription->events->Callbacks() != subscription->callbacks) {
                        // Not ours: the record must not unsubscribe it later.
                        subscription->events = nullptr;
                        throw engine::InvalidOperationError(
                            "The lobby service answered with another callback set");
                    }
                } else if (subscription->events->Callbacks() != subscription->callbacks) {
                    throw engine::InvalidOperationError(
                        "The lobby events handle serves another callback set");
                } else {
                    // The handle from an earlier attempt is used again, so a reconnect does not
                    // request a second subscription.
                    co_await subscription->events->SubscribeAsync();
                }
            } catch (...) {
                error = std::current_exception();
            }
            if (!error && !IsSubscriptionCurrent(session, subscription)) {
                // Retired while the call ran: the new handle goes at once, under the lock.
                const engine::Task<void> unsubscribe = UnsubscribeOwnedAsync(subscription);
                co_await unsubscribe;
                co_return;
            }
            if (error) {
                disposed = engine::IsDisposedError(error);
                if (!logged && IsSubscriptionCurrent(session, subscription)) {
                    logged = true;
                    engine::Log::Warning("Subscribing to the lobby's events failed: {}",
                                         engine::ErrorMessage(error));
                }
            }
        }
        if (!IsSubscriptionCurrent(session, subscription)) co_return;
        // A disposed handle cannot subscribe again, so the record is given up and a new one starts
        // without back-off.
        if (disposed) {
            DetachCallbacks(*subscription);
            const engine::Task<void> clean = CleanSubscriptionAsync(subscription);
            co_await clean;
            // The record was detached above and is no longer current, so only the session and the
            // backend are checked.
            if (IsCurrent(session) && backend->IsRunning()) StartSubscription(session);
            co_return;
        }
        // A call without error is not enough; the state reported by the event decides. The read
        // then catches changes made before the events began to flow.
        if (subscription->connectionState == engine::LobbyConnectionState::Subscribed) {
            const engine::Task<LobbyRefreshResult> refresh = RefreshSessionAsync(session, true);
            co_await refresh;
            if (!IsSubscriptionCurrent(session, subscription)) co_return;
            // Both tests are needed: a connection that dropped and came back during the read shows
            // Subscribed again, but its count has moved on.
            if (subscription->connectionState == engine::LobbyConnectionState::Subscribed &&
                subscription->disconnectCount == request) {
                co_return;
            }
        }
        // With the smallest random part of 50 ms the first three waits are 1050, 2050 and 4050 ms.
        co_await backend->Delay(
            LobbyRetryTimings::SubscriptionBackoffMs(retry, backend->NextRandom(50, 301)));
        ++retry;
    }
}

// Needs only the record and the shared lock, so it can finish after the session is gone. Taking
// the lock puts it behind a subscribe call that is still running.
engine::Task<void> LobbySessionCore::CleanSubscriptionAsync(
    std::shared_ptr<LobbyEventsSubscription> subscription) {
    const auto shared = shared_;
    auto turn = co_await shared->subscriptionLock.LockAsync();
    const engine::Task<void> unsubscribe = UnsubscribeOwnedAsync(std::move(subscription));
    co_await unsubscribe;
}

// The caller must hold the subscription lock. Service failures are logged at most and never
// thrown, so a clean-up goes on after them.
engine::Task<void> LobbySessionCore::UnsubscribeOwnedAsync(
    std::shared_ptr<LobbyEventsSubscription> subscription) {
    if (!subscription->events || subscription->events->Callbacks() != subscription->callbacks) co_return;
    // Taken out of the record before the call, so that a second clean-up finds no handle and does
    // nothing.
    const std::shared_ptr<engine::ILobbyEvents> events = std::exchange(subscription->events, nullptr);
    std::exception_ptr error;
    try {
        co_await events->UnsubscribeAsync();
    } catch (...) {
        error = std::current_exception();
    }
    if (!error) co_return;
    const engine::ServiceError* serviceError = engine::AsServiceError(error);
    // Both errors mean that the subscription is already gone, which is the goal here.
    if ((serviceError && serviceError->Is(engine::LobbyReason::AlreadyUnsubscribed)) ||
        engine::IsDisposedError(error)) {
        co_return;
    }
    engine::Log::Warning("Unsubscribing from the lobby's events failed: {}", engine::ErrorMessage(error));
}

}  // namespace vexmold
