// A toggle: a left click flips it and raises onValueChanged. In a group at most one toggle is
// on; a group that does not allow switching off keeps its last toggle on. The graphic (the check
// mark) is shown while the toggle is on, through its tint's alpha.
#pragma once

#include <vector>

#include "engine/event/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class ToggleGroup;

class Toggle final : public Selectable, public IPointerClickHandler {
public:
    bool IsOn() const { return isOn_; }
    // Sets the value; raises onValueChanged when it changes and `notify` is set.
    void SetIsOn(bool on, bool notify = true);
    ToggleGroup* Group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);
    Graphic* CheckGraphic() const { return graphic_.Get(); }
    void SetCheckGraphic(Graphic* graphic);

    Event<bool> onValueChanged;

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowCheck();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
    Ref<Graphic> graphic_;
};

class ToggleGroup final : public Behaviour {
public:
    bool AllowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool allow) { allowSwitchOff_ = allow; }

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    // Turns every toggle of the group off (notifying), whatever AllowSwitchOff says.
    void SetAllTogglesOff(bool notify = true);

    // Toggles call these; code uses Toggle::SetGroup.
    void Register(Toggle* toggle);
    void Unregister(Toggle* toggle);
    void NotifyToggleOn(Toggle* toggle, bool notify);

private:
    std::vector<Ref<Toggle>> toggles_;
    bool allowSwitchOff_ = false;
};

}  // namespace engine
