/*
 * Keeps one dialog per runtime in a slot stored in the runtime, and sends each message to the
 * current runtime's dialog, or to the log when there is no runtime, slot or dialog.
 */
#include "core/text/information_dialog.h"

#include "engine/log/log.h"
#include "engine/runtime/runtime.h"

namespace vexmold {

namespace {
struct InformationDialogSlot {
    std::shared_ptr<IInformationDialog> dialog;
};
}  // namespace

IInformationDialog* IInformationDialog::Current() {
    engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
    if (!runtime) return nullptr;
    auto* slot = runtime->Find<InformationDialogSlot>();
    // The pointer is borrowed: the slot's shared_ptr keeps the dialog alive, so replacing the
    // dialog may end it.
    return slot ? slot->dialog.get() : nullptr;
}

void IInformationDialog::SetCurrent(std::shared_ptr<IInformationDialog> dialog) {
    engine::Runtime::Current().Get<InformationDialogSlot>().dialog = std::move(dialog);
}

void IInformationDialog::Show(const std::string& title, const std::string& message) {
    if (IInformationDialog* dialog = Current()) {
        dialog->Inform(title, message);
        return;
    }
    engine::Log::Warning("{}: {}", title, message);
}

}  // namespace vexmold
