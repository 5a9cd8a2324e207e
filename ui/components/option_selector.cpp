/*
 * Keeps one selected index into a list of options. Start, Next, Previous and outside callers all
 * go through SelectOption, which clamps the index, updates the label and then raises the events if
 * asked. A language change redraws the label without raising them.
 */
#include "ui/components/option_selector.h"

#include <algorithm>

#include "core/text/text_utility.h"
#include "engine/runtime/runtime.h"
#include "engine/text/localization.h"
#include "engine/ui/text.h"

namespace vexmold {

void OptionSelector::Start() {
    SelectOption(startOption, true);
    engine::Ref<OptionSelector> self(this);
    languageListener_ = GetRuntime().Get<engine::Localization>().languageChanged.AddListener([self](const std::string&) {
        if (self) self->ShowText();
    });
}

void OptionSelector::OnDestroy() {
    // An id of 0 means Start never added the listener.
    if (languageListener_ != 0) GetRuntime().Get<engine::Localization>().languageChanged.RemoveListener(languageListener_);
}

std::string OptionSelector::OptionText(int index) const {
    if (index < 0 || index >= static_cast<int>(options.size())) return {};
    const Option& option = options[static_cast<std::size_t>(index)];
    engine::Localization& localization = GetRuntime().Get<engine::Localization>();
    if (!option.Id.empty() && localization.HasEntry(TextUtility::kStringTable, option.Id))
        return localization.GetString(TextUtility::kStringTable, option.Id);
    return option.Fallback;
}

void OptionSelector::ShowText() {
    if (engine::Text* text = selectedOptionText.Get()) text->SetText(OptionText(selected_));
}

void OptionSelector::SelectOption(int index, bool notify) {
    // An empty list has no index to clamp into.
    if (options.empty()) return;
    // With three options, -1 becomes 0 and 7 becomes 2.
    selected_ = std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    ShowText();
    if (notify) {
        // Skips the first selection, and an old index that no longer fits a shortened list.
        // Choosing the same option again raises both its events.
        if (previous_ >= 0 && previous_ < static_cast<int>(options.size()))
            options[static_cast<std::size_t>(previous_)].OnDeselected.Invoke();
        options[static_cast<std::size_t>(selected_)].OnSelected.Invoke();
        onSelected.Invoke(selected_);
    }
    // Recorded for silent selections too, so the next notifying one deselects the option really
    // left.
    previous_ = selected_;
}

void OptionSelector::Next() {
    if (options.empty()) return;
    const int last = static_cast<int>(options.size()) - 1;
    SelectOption(selected_ >= last ? 0 : selected_ + 1);
}

void OptionSelector::Previous() {
    if (options.empty()) return;
    const int last = static_cast<int>(options.size()) - 1;
    // Wraps round: with three options, 0 goes to 2, and so does -1, when nothing is selected yet.
    SelectOption(selected_ <= 0 ? last : selected_ - 1);
}

}  // namespace vexmold
