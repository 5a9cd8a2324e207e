/*
 * Drives started routines as stacks of coroutines kept in shared states. Start checks the owner,
 * records the state in all_ and steps it at once; Step resumes the innermost routine until
 * BeginWait reports a real wait, then files the state in one of three queues. Frame hooks call
 * RunQueue, which swaps its queue out and steps what is ready. Kill and Finish end a routine and
 * destroy its coroutine frames, while its queue entry stays until a later pass drops it. Nothing
 * here takes a lock, so all of it belongs on the main thread.
 */
#include "engine/routine/routine_scheduler.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/routine/task.h"
#include "engine/scene/behaviour.h"

namespace engine {

namespace detail {
// Shared by the scheduler's lists and the handles, so a handle can still read the flags after the
// coroutine frames are gone.
struct RoutineState {
    // The started routine at the bottom, the nested ones it runs above it.
    std::vector<Routine> stack;
    Ref<Behaviour> owner;
    // The owner's count at the start. A later mismatch shows that it was disabled in between, even
    // if it is enabled again by now.
    std::uint32_t disableCount = 0;
    // Read against scaled time for WaitSeconds and unscaled time for WaitRealSeconds; the other
    // waits leave it stale.
    double resumeAt = 0.0;
    // The frame the wait began in; the update pass does not end the wait before a later frame.
    std::int64_t waitFrame = 0;
    // A RoutineScheduler::Queue value, held as int because that enum is private to the scheduler.
    int queue = 0;
    bool running = false;  // on the call stack now: it may only be marked to stop
    bool stopRequested = false;
    bool finished = false;
};
}  // namespace detail

using detail::RoutineState;

namespace {

// Frame times are sums of single-precision steps: without a little slack a wait of 0.3 s at
// 0.1 s frames would end a frame late.
constexpr double kTimeTolerance = 1e-5;
// After the physics of a fixed step.
constexpr int kFixedStepOrder = 1000;

bool CanRun(const Behaviour& behaviour) {
    const GameObject* object = behaviour.GetGameObject();
    return behaviour.Enabled() && !behaviour.IsPendingDestroy() && object->ActiveInHierarchy() &&
           !object->IsDestroyedInHierarchy();
}

// Still in the enabled period it was started in.
bool OwnerAlive(const RoutineState& state) {
    const Behaviour* owner = state.owner.Get();
    return owner && owner->DisableCount() == state.disableCount && CanRun(*owner);
}

// Merges several lambdas into one overload set for std::visit. An exact alternative such as
// WaitUntil& beats the generic auto& lambda, which takes the remaining ones.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// The waits that are over as soon as their condition holds.
bool ConditionMet(WaitInstruction& wait) {
    // An absent custom wait, task or handle counts as met, so it cannot hold a routine forever.
    // Conditions are user code and may throw; both callers catch that.
    return std::visit(Overloaded{
                          [](WaitUntil& w) { return w.condition(); },
                          [](WaitWhile& w) { return !w.condition(); },
                          [](std::shared_ptr<CustomWait>& w) { return !w || !w->KeepWaiting(); },
                          [](RoutineHandle& w) { return !w.IsRunning(); },
                          [](detail::TaskWait& w) { return !w.state || w.state->IsDone(); },
                          [](auto&) { return false; },
                      },
                      wait);
}

}  // namespace

// A routine whose owner can no longer run it counts as stopped even before its frame is cleared away.
bool RoutineHandle::IsRunning() const {
    return state_ && !state_->finished && !state_->stopRequested && OwnerAlive(*state_);
}

RoutineHandle StartRoutine(const Ref<Behaviour>& owner, Routine routine) {
    Behaviour* behaviour = owner.Get();
    if (!behaviour) {
        Log::Error("A routine cannot start without an owner");
        return {};
    }
    return behaviour->GetRuntime().Get<RoutineScheduler>().Start(owner, std::move(routine));
}

void StopRoutine(const Ref<Behaviour>& owner, const RoutineHandle& handle) {
    if (Behaviour* behaviour = owner.Get())
        behaviour->GetRuntime().Get<RoutineScheduler>().Stop(owner, handle);
}

void StopAllRoutines(const Ref<Behaviour>& owner) {
    if (Behaviour* behaviour = owner.Get()) behaviour->GetRuntime().Get<RoutineScheduler>().StopAll(owner);
}

RoutineScheduler::RoutineScheduler(Runtime& runtime) : runtime_(runtime) {
    hooks_.push_back(runtime.AddFrameHook(
        FramePhase::FixedStep, [this] { RunQueue(Queue::FixedStep); }, kFixedStepOrder));
    hooks_.push_back(runtime.AddFrameHook(FramePhase::Update, [this] { RunQueue(Queue::Update); }));
    hooks_.push_back(runtime.AddFrameHook(FramePhase::EndOfFrame, [this] { RunQueue(Queue::EndOfFrame); }));
}

RoutineScheduler::~RoutineScheduler() {
    // Hooks go first, so that no frame phase can call into a scheduler that is being torn down.
    for (Runtime::HookId id : hooks_) runtime_.RemoveFrameHook(id);
    // Index walk: a frame's destructor may start or stop routines.
    for (std::size_t i = 0; i < all_.size(); ++i) {
        // A copy, since all_ may reallocate while Finish runs destructors. The size is read anew
        // each round, so routines started by those destructors are finished too.
        const StatePtr state = all_[i];
        state->running = false;
        Finish(*state);
    }
}

RoutineHandle RoutineScheduler::Start(const Ref<Behaviour>& owner, Routine routine) {
    Behaviour* behaviour = owner.Get();
    if (!behaviour) {
        Log::Error("A routine cannot start without an owner");
        return {};
    }
    if (!CanRun(*behaviour)) {
        Log::Error("Routine not started: '{}' is disabled, inactive or being destroyed", behaviour->Name());
        return {};
    }
    if (!routine) return {};
    auto state = std::make_shared<RoutineState>();
    state->owner = owner;
    state->disableCount = behaviour->DisableCount();
    state->stack.push_back(std::move(routine));
    // Recorded before the first step, so a StopAll called from inside that step finds the routine
    // and marks it.
    all_.push_back(state);
    // The routine may finish in here; the caller then gets a handle that is not empty but reads as
    // not running.
    Step(state);
    return RoutineHandle(std::move(state));
}

void RoutineScheduler::Stop(const Ref<Behaviour>& owner, const RoutineHandle& handle) {
    if (!handle.state_ || handle.state_->finished) return;
    if (!(handle.state_->owner == owner)) {
        const Behaviour* behaviour = owner.Get();
        Log::Warning("A routine can only be stopped through the behaviour that runs it, not '{}'",
                     behaviour ? behaviour->Name() : std::string("(none)"));
        return;
    }
    Kill(*handle.state_);
}

void RoutineScheduler::StopAll(const Ref<Behaviour>& owner) {
    if (!owner) return;
    // Walks by index for the same reason as the destructor: ending a routine runs the destructors
    // of its locals, which may add to all_.
    for (std::size_t i = 0; i < all_.size(); ++i) {
        const StatePtr state = all_[i];
        if (!state->finished && state->owner == owner) Kill(*state);
    }
}

std::size_t RoutineScheduler::RunningCount() const {
    // The owner is checked as well because a routine whose owner was disabled stays unfinished
    // until a pass reaches it.
    return static_cast<std::size_t>(std::count_if(all_.begin(), all_.end(), [](const StatePtr& s) {
        return !s->finished && !s->stopRequested && OwnerAlive(*s);
    }));
}

std::vector<RoutineScheduler::StatePtr>& RoutineScheduler::QueueOf(Queue queue) {
    switch (queue) {
        case Queue::FixedStep:
            return fixed_;
        case Queue::EndOfFrame:
            return endOfFrame_;
        case Queue::Update:
            break;
    }
    return update_;
}

void RoutineScheduler::RunQueue(Queue queue) {
    std::vector<StatePtr>& waiting = QueueOf(queue);
    // The spare buffer becomes the new waiting queue and the old queue's buffer becomes the spare,
    // so steady frames need not allocate.
    std::vector<StatePtr> batch = std::move(spare_);
    batch.clear();
    // Routines that wait again during the pass go to the emptied queue: they resume in a later pass.
    batch.swap(waiting);
    for (StatePtr& state : batch) {
        if (state->finished) continue;
        if (!OwnerAlive(*state)) {
            Finish(*state);
            continue;
        }
        // Only update waits need this test. For the other two queues, being in the batch already
        // means that the awaited phase has come.
        if (queue == Queue::Update && !ReadyInUpdate(*state)) {
            waiting.push_back(std::move(state));
            continue;
        }
        Step(std::move(state));
    }
    batch.clear();
    spare_ = std::move(batch);
    if (queue == Queue::Update) Compact();
}

bool RoutineScheduler::ReadyInUpdate(RoutineState& state) {
    const Time& time = runtime_.GetTime();
    // Keeps a wait from ending in its own frame. A routine resumed by the fixed step of frame 2
    // that yields WaitNextFrame is queued before that frame's update, yet goes on in frame 3.
    if (time.FrameCount() <= state.waitFrame) return false;
    auto& promise = state.stack.back().handle_.promise();
    WaitInstruction& wait = promise.current;
    if (std::holds_alternative<WaitNextFrame>(wait)) return true;
    if (std::holds_alternative<WaitSeconds>(wait))
        return time.TimeSinceStart() + kTimeTolerance >= state.resumeAt;
    if (std::holds_alternative<WaitRealSeconds>(wait))
        return time.UnscaledTime() + kTimeTolerance >= state.resumeAt;
    try {
        return ConditionMet(wait);
    } catch (...) {
        // The routine meets its condition's error at its co_await.
        promise.pendingError = std::current_exception();
        return true;
    }
}

// Each round resumes the top of the stack. If it ended, it is popped and its parent goes on in the
// next round; if its wait is already over, it is resumed again; otherwise the state is queued and
// the loop returns. Taking the pointer by value keeps the state alive throughout.
void RoutineScheduler::Step(StatePtr statePtr) {
    RoutineState& state = *statePtr;
    state.running = true;
    // Callers have checked the owner; after that only the routine's own code can change it.
    for (bool ownerChecked = true;; ownerChecked = false) {
        if (state.stopRequested || (!ownerChecked && !OwnerAlive(state))) break;
        Routine::Handle top = state.stack.back().handle_;
        // A nested routine may have been run to its end by hand before it was awaited, and
        // resuming a finished coroutine is undefined behaviour.
        if (!top.done()) top.resume();
        if (state.stopRequested) break;
        if (top.done()) {
            // Taken out before the pop, which destroys the promise that holds it.
            std::exception_ptr error = std::exchange(top.promise().error, nullptr);
            state.stack.pop_back();
            if (state.stack.empty()) {
                if (error) {
                    const Behaviour* owner = state.owner.Get();
                    Log::Error("A routine of '{}' failed: {}",
                               owner ? owner->Name() : std::string("(destroyed)"),
                               detail::DescribeError(error));
                }
                break;
            }
            // The parent's await_resume throws this when the next round resumes it.
            if (error) state.stack.back().handle_.promise().pendingError = error;
            continue;
        }
        if (!BeginWait(state)) continue;
        // The step or a condition called by BeginWait may have disabled the owner or asked for a
        // stop; such a routine ends now instead of being queued.
        if (state.stopRequested || !OwnerAlive(state)) break;
        state.running = false;
        QueueOf(static_cast<Queue>(state.queue)).push_back(std::move(statePtr));
        return;
    }
    state.running = false;
    Finish(state);
}

bool RoutineScheduler::BeginWait(RoutineState& state) {
    auto& promise = state.stack.back().handle_.promise();
    WaitInstruction& wait = promise.current;
    const Time& time = runtime_.GetTime();
    state.waitFrame = time.FrameCount();
    state.queue = static_cast<int>(Queue::Update);
    if (auto* nested = std::get_if<Routine>(&wait)) {
        // Moved out of the promise first, so the stack alone owns the nested routine. Returning
        // false makes Step resume the new top at once.
        Routine routine = std::move(*nested);
        wait = WaitNextFrame{};
        // An empty routine is no wait at all.
        if (routine) state.stack.push_back(std::move(routine));
        return false;
    }
    if (const auto* seconds = std::get_if<WaitSeconds>(&wait)) {
        state.resumeAt = time.TimeSinceStart() + static_cast<double>(seconds->seconds);
        return true;
    }
    if (const auto* seconds = std::get_if<WaitRealSeconds>(&wait)) {
        state.resumeAt = time.UnscaledTime() + static_cast<double>(seconds->seconds);
        return true;
    }
    if (std::holds_alternative<WaitNextFrame>(wait)) return true;
    if (std::holds_alternative<WaitEndOfFrame>(wait)) {
        state.queue = static_cast<int>(Queue::EndOfFrame);
        return true;
    }
    if (std::holds_alternative<WaitFixedUpdate>(wait)) {
        state.queue = static_cast<int>(Queue::FixedStep);
        return true;
    }
    try {
        // A condition that already holds gives false, and Step goes on without queueing.
        return !ConditionMet(wait);
    } catch (...) {
        promise.pendingError = std::current_exception();
        return false;
    }
}

void RoutineScheduler::Kill(RoutineState& state) {
    if (state.finished) return;
    // A coroutine may only be destroyed while suspended, so one that is executing is marked and
    // Step finishes it later.
    if (state.running) {
        state.stopRequested = true;
        return;
    }
    Finish(state);
}

void RoutineScheduler::Finish(RoutineState& state) {
    if (state.finished) return;
    // Set before the frames are destroyed: a local's destructor that stops this routine again then
    // returns early.
    state.finished = true;
    ++finishedInAll_;
    // Innermost first, as a call stack unwinds.
    while (!state.stack.empty()) state.stack.pop_back();
}

void RoutineScheduler::Compact() {
    // Erases once at least 64 entries, and at least half of the list, are finished: 64 of 128 are
    // erased, 64 of 129 stay. This spreads the cost of the sweep over many routines.
    if (finishedInAll_ < 64 || finishedInAll_ * 2 < all_.size()) return;
    std::erase_if(all_, [](const StatePtr& s) { return s->finished; });
    finishedInAll_ = 0;
}

}  // namespace engine
