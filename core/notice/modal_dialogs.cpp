/*
 * Keeps a list of dialog owners, each with a function that tells whether its dialog is open, and
 * asks them in turn. Register goes through Unregister first, so an owner has at most one entry and
 * registering again replaces its function.
 */
#include "core/notice/modal_dialogs.h"

#include <algorithm>

#include "engine/runtime/runtime.h"

namespace vexmold {

ModalDialogs& ModalDialogs::Of(engine::Runtime& runtime) { return runtime.Get<ModalDialogs>(); }

void ModalDialogs::Register(engine::Component& owner, std::function<bool()> isOpen) {
    Unregister(owner);
    entries_.push_back({engine::Ref<engine::Component>(&owner), std::move(isOpen)});
}

void ModalDialogs::Unregister(const engine::Component& owner) {
    // Entries of destroyed owners are swept out here as well; until then AnyOpen skips them.
    std::erase_if(entries_, [&](const Entry& e) { return !e.owner || e.owner.Get() == &owner; });
}

bool ModalDialogs::AnyOpen() const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [](const Entry& e) { return e.owner && e.isOpen && e.isOpen(); });
}

}  // namespace vexmold
