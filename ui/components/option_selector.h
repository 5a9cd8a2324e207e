// Cycles through a list of options shown in one label (previous / next buttons call Previous and
// Next): shows the selected option's localised text and tells the options and listeners which
// one was left and which one chosen.
#pragma once

#include <string>
#include <vector>

#include "engine/event/event.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Text;
}

namespace vexmold {

class OptionSelector : public engine::Behaviour {
public:
    struct Option {
        // The localisation key of its text; `Fallback` shows when the table has no entry.
        std::string Id;
        std::string Fallback;
        engine::Event<> OnSelected;
        engine::Event<> OnDeselected;
    };

    engine::Ref<engine::Text> selectedOptionText;
    // Clamped into the options at start (-1 is the first).
    int startOption = -1;
    std::vector<Option> options;
    engine::Event<int> onSelected;

    // -1 before the first selection.
    int SelectedIndex() const { return selected_; }
    // Does nothing while there are no options.
    void SelectOption(int index, bool notify = true);
    template <class E>
        requires std::is_enum_v<E>
    void SelectOption(E value, bool notify = true) {
        SelectOption(static_cast<int>(value), notify);
    }
    void Next();
    void Previous();
    // The option's text in the current language.
    std::string OptionText(int index) const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ShowText();

    int selected_ = -1;
    int previous_ = -1;
    engine::ListenerId languageListener_ = 0;
};

}  // namespace vexmold
