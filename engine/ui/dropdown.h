// A dropdown: a caption showing the chosen option; a left click opens the list (built on the
// root canvas, above everything else on it, just below the dropdown, one row per option as high
// as the dropdown), behind which a transparent blocker covers the canvas. Clicking a row chooses
// that option and closes the list; clicking the blocker closes it unchanged.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/event/event.h"
#include "engine/view/sprite.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button;
class Text;

struct DropdownOption {
    std::string text;
    std::shared_ptr<Sprite> image;
};

class Dropdown final : public Selectable, public IPointerClickHandler {
public:
    static constexpr const char* kListName = "Dropdown List";
    static constexpr const char* kBlockerName = "Blocker";

    const std::vector<DropdownOption>& Options() const { return options_; }
    void SetOptions(std::vector<DropdownOption> options);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();

    int Value() const { return value_; }
    // Clamped to the options; raises onValueChanged when it changes.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);

    Text* CaptionText() const { return caption_.Get(); }
    void SetCaptionText(Text* text);

    bool IsExpanded() const { return static_cast<bool>(list_); }
    void Show();
    void Hide();
    // The rows of the open list, in option order; empty while closed.
    std::vector<Button*> Items() const;

    Event<int> onValueChanged;

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnDisable() override;

private:
    void Set(int value, bool notify);
    void RefreshShownValue();

    std::vector<DropdownOption> options_;
    int value_ = 0;
    Ref<Text> caption_;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
    std::vector<Ref<Button>> items_;
};

}  // namespace engine
