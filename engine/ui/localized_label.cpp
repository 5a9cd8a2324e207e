/*
 * Looks up a table entry in Localization, formats it with the stored arguments and writes it to a
 * Text. Changing the entry or arguments refreshes at once, and while enabled the label also
 * follows language changes.
 */
#include "engine/ui/localized_label.h"

#include "engine/runtime/runtime.h"
#include "engine/text/localization.h"
#include "engine/ui/text.h"

namespace engine {

void LocalizedLabel::SetEntry(std::string table, std::string key) {
    table_ = std::move(table);
    key_ = std::move(key);
    RefreshString();
}

void LocalizedLabel::SetArguments(std::vector<FormatArgument> arguments) {
    arguments_ = std::move(arguments);
    RefreshString();
}

// An assigned target that still exists wins over a Text on the same object.
Text* LocalizedLabel::Target() const {
    if (Text* text = target_.Get()) return text;
    return GetComponent<Text>();
}

std::string LocalizedLabel::GetLocalizedString() const {
    if (key_.empty()) return {};
    const std::string format = GetRuntime().Get<Localization>().GetString(table_, key_);
    return FormatComposite(format, arguments_);
}

void LocalizedLabel::RefreshString() {
    if (key_.empty()) return;
    if (Text* text = Target()) text->SetText(GetLocalizedString());
}

void LocalizedLabel::OnEnable() {
    // The listener holds a checked reference, not a bare pointer.
    Ref<LocalizedLabel> self(this);
    languageListener_ =
        GetRuntime().Get<Localization>().languageChanged.AddListener([self](const std::string&) {
            if (LocalizedLabel* label = self.Get(); label && label->IsActiveAndEnabled())
                label->RefreshString();
        });
    // Catches up with language changes made while disabled.
    RefreshString();
}

void LocalizedLabel::OnDisable() {
    GetRuntime().Get<Localization>().languageChanged.RemoveListener(languageListener_);
}

}  // namespace engine
