/*
 * Keeps one notifier per runtime in a slot and passes notices to it, or to the log when there is
 * none.
 */
#include "core/notice/notifier.h"

#include "engine/log/log.h"
#include "engine/runtime/runtime.h"

namespace vexmold {

namespace {
// Local to this file, so the slot is reached only through INotifier's static functions.
struct NotifierSlot {
    std::shared_ptr<INotifier> notifier;
};
}  // namespace

INotifier* INotifier::In(engine::Runtime& runtime) {
    // A missing slot and a slot holding null both come out as null.
    auto* slot = runtime.Find<NotifierSlot>();
    return slot ? slot->notifier.get() : nullptr;
}

void INotifier::Set(engine::Runtime& runtime, std::shared_ptr<INotifier> notifier) {
    runtime.Get<NotifierSlot>().notifier = std::move(notifier);
}

void INotifier::Notify(engine::Runtime* runtime, const std::string& title, const std::string& message) {
    // A null runtime takes the same path as a runtime without a notifier: both end at the log
    // line.
    auto* slot = runtime ? runtime->Find<NotifierSlot>() : nullptr;
    // Held for the call: a notifier may replace itself while it informs.
    if (const std::shared_ptr<INotifier> notifier = slot ? slot->notifier : nullptr) {
        notifier->Inform(title, message);
        return;
    }
    engine::Log::Warning("{}: {}", title, message);
}

}  // namespace vexmold
