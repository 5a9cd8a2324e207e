/*
 * Stores the runtime's link in a private slot that Set fills and In only looks up, so callers
 * borrow the pointer and must handle null before registration.
 */
#include "network/lobby/connection_manager_link.h"

#include "engine/runtime/runtime.h"

namespace vexmold {

namespace {
struct ConnectionManagerLinkSlot {
    std::shared_ptr<IConnectionManagerLink> link;
};
}  // namespace

IConnectionManagerLink* IConnectionManagerLink::In(engine::Runtime& runtime) {
    auto* slot = runtime.Find<ConnectionManagerLinkSlot>();
    return slot ? slot->link.get() : nullptr;
}

void IConnectionManagerLink::Set(engine::Runtime& runtime, std::shared_ptr<IConnectionManagerLink> link) {
    runtime.Get<ConnectionManagerLinkSlot>().link = std::move(link);
}

}  // namespace vexmold
