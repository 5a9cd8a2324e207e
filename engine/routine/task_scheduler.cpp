#include "engine/routine/task_scheduler.h"

#include <algorithm>

#include "engine/log/log.h"

namespace engine {

namespace {
// As for routine waits: frame times are sums of single-precision steps.
constexpr double kTimeTolerance = 1e-5;
// Before the start pass and after the completion queue.
constexpr int kTimerOrder = -50;
}  // namespace

namespace detail {

TaskFrame::TaskFrame() {
    // A coroutine frame gets no say in who makes it: it belongs to the runtime whose code is
    // running, the one a task resumes with (see task.h).
    if (Runtime* runtime = Runtime::CurrentOrNull()) runtime->Get<TaskScheduler>().Link(this);
}

TaskFrame::~TaskFrame() {
    if (scheduler_) scheduler_->Unlink(this);
}

void TaskFrame::Resume() {
    if (doomed_) return;
    if (!scheduler_) {
        handle_.resume();
        return;
    }
    // The frame may be gone when resume returns: nothing of it is touched after.
    Runtime::Scope scope(scheduler_->GetRuntime());
    handle_.resume();
}

}  // namespace detail

TaskScheduler::TaskScheduler(Runtime& runtime) : runtime_(runtime) {
    hook_ = runtime.AddFrameHook(
        FramePhase::EarlyUpdate, [this] { RunTimers(); }, kTimerOrder);
}

TaskScheduler::~TaskScheduler() {
    runtime_.RemoveFrameHook(hook_);
    shuttingDown_ = true;
    for (detail::TaskFrame* frame = frames_; frame; frame = frame->next_) frame->doomed_ = true;
    timers_.clear();
    // Destroying a frame unlinks it; its locals' destructors may start more, which are doomed too.
    while (frames_) frames_->handle_.destroy();
}

void TaskScheduler::Link(detail::TaskFrame* frame) {
    frame->scheduler_ = this;
    frame->doomed_ = shuttingDown_;
    frame->next_ = frames_;
    if (frames_) frames_->previous_ = frame;
    frames_ = frame;
    ++liveCount_;
}

void TaskScheduler::Unlink(detail::TaskFrame* frame) {
    if (frame->previous_) {
        frame->previous_->next_ = frame->next_;
    } else {
        frames_ = frame->next_;
    }
    if (frame->next_) frame->next_->previous_ = frame->previous_;
    frame->previous_ = frame->next_ = nullptr;
    frame->scheduler_ = nullptr;
    --liveCount_;
}

void TaskScheduler::AddTimer(double seconds, std::function<void()> callback,
                             std::shared_ptr<detail::TaskStateBase> until) {
    timers_.push_back(
        {runtime_.GetTime().UnscaledTime() + seconds, ++nextOrder_, std::move(callback), std::move(until)});
}

void TaskScheduler::RunTimers() {
    if (timers_.empty()) return;
    const double now = runtime_.GetTime().UnscaledTime() + kTimeTolerance;
    std::erase_if(timers_, [](const Timer& t) { return t.until && t.until->IsDone(); });
    auto firstDue =
        std::stable_partition(timers_.begin(), timers_.end(), [now](const Timer& t) { return t.due > now; });
    std::vector<Timer> due(std::make_move_iterator(firstDue), std::make_move_iterator(timers_.end()));
    timers_.erase(firstDue, timers_.end());
    std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // Timers added by these callbacks fire in a later frame.
    for (Timer& timer : due) {
        if (timer.until && timer.until->IsDone()) continue;
        try {
            timer.callback();
        } catch (...) {
            Log::Error("A timer callback failed: {}", detail::DescribeError(std::current_exception()));
        }
    }
}

Task<void> Delay(Runtime& runtime, float seconds, CancellationToken token) {
    if (token.IsCancellationRequested()) return Task<void>::Canceled();
    if (!(seconds > 0.0f)) return Task<void>::Completed();
    TaskSource<void> source;
    std::shared_ptr<CancellationRegistration> registration;
    if (token.CanBeCanceled()) {
        registration =
            std::make_shared<CancellationRegistration>(token.Register([source] { source.SetCanceled(); }));
    }
    // The timer keeps the registration: both go once the delay is over either way.
    runtime.Get<TaskScheduler>().AddTimer(
        seconds, [source, registration] { source.SetResult(); }, source.StatePointer());
    return source.GetTask();
}

}  // namespace engine
