/*
 * Keeps one view per runtime in a private slot: Set replaces it, and In lends a raw pointer that
 * is null until a view has been set.
 */
#include "network/helpers/network_session_view.h"

#include "engine/runtime/runtime.h"

namespace vexmold {

namespace {
struct NetworkSessionViewSlot {
    std::shared_ptr<INetworkSessionView> view;
};
}  // namespace

INetworkSessionView* INetworkSessionView::In(engine::Runtime& runtime) {
    auto* slot = runtime.Find<NetworkSessionViewSlot>();
    return slot ? slot->view.get() : nullptr;
}

void INetworkSessionView::Set(engine::Runtime& runtime, std::shared_ptr<INetworkSessionView> view) {
    runtime.Get<NetworkSessionViewSlot>().view = std::move(view);
}

}  // namespace vexmold
