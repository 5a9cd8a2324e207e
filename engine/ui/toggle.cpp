/*
 * Flips an on/off value and keeps the toggles of a group exclusive. SetIsOn() is the centre: it
 * may refuse a switch-off, stores the value, has the group turn the others off, then updates the
 * check mark and notifies. The group calls SetIsOn() back on its other members, lifting its
 * keep-one-on rule meanwhile. Toggles are registered only while enabled, so disabled ones do not
 * count.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

#include "engine/ui/event_data.h"
#include "engine/ui/graphic.h"

namespace engine {

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* group = group_.Get()) group->Register(this);
    ShowCheck();
}

void Toggle::OnDisable() {
    if (ToggleGroup* group = group_.Get()) group->Unregister(this);
    Selectable::OnDisable();
}

void Toggle::SetGroup(ToggleGroup* group) {
    // Leaves the old group first, so the toggle is not listed in two groups at once.
    if (ToggleGroup* old = group_.Get()) old->Unregister(this);
    group_ = group;
    if (group && IsActiveAndEnabled()) {
        group->Register(this);
        // A toggle that joins while on wins: the members already on are switched off, with
        // notification.
        if (isOn_) group->NotifyToggleOn(this, true);
    }
}

void Toggle::SetCheckGraphic(Graphic* graphic) {
    graphic_ = graphic;
    ShowCheck();
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* group = group_.Get();
    if (!on && group && group->AllowSwitchOff() == false && IsActiveAndEnabled()) {
        // The last toggle on in a group that keeps one on stays on.
        const auto active = group->ActiveToggles();
        // With A and B in the group and only A on, turning A off is refused, while turning B on
        // succeeds and switches A off through NotifyToggleOn().
        if (active.size() == 1 && active.front() == this) return;
    }
    // Stored before the group is told. The others are therefore off, and their events raised,
    // before this toggle raises its own.
    isOn_ = on;
    if (on && group && IsActiveAndEnabled()) group->NotifyToggleOn(this, notify);
    ShowCheck();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowCheck() {
    if (Graphic* graphic = graphic_.Get()) {
        // Changes only the alpha, so the tint's red, green and blue survive hiding and showing.
        Color tint = graphic->TintColor();
        tint.a = isOn_ ? 1.0f : 0.0f;
        graphic->SetTintColor(tint);
    }
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const Ref<Toggle>& ref : toggles_) {
        if (Toggle* t = ref.Get(); t && t->IsOn()) on.push_back(t);
    }
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool allow = allowSwitchOff_;
    // Lifted for the loop, since otherwise the last toggle still on would refuse to go off; the
    // caller's setting is restored afterwards.
    allowSwitchOff_ = true;
    // Iterates over a copy, because a listener may register or unregister toggles and so change
    // toggles_ during the loop.
    for (const Ref<Toggle>& ref : std::vector<Ref<Toggle>>(toggles_)) {
        if (Toggle* t = ref.Get()) t->SetIsOn(false, notify);
    }
    allowSwitchOff_ = allow;
}

void ToggleGroup::Register(Toggle* toggle) {
    // Drops references whose toggle is gone, then adds this one only if absent, so registering
    // twice is harmless.
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    if (std::none_of(toggles_.begin(), toggles_.end(),
                     [toggle](const Ref<Toggle>& r) { return r.Get() == toggle; }))
        toggles_.emplace_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& r) { return !r || r.Get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    const bool allow = allowSwitchOff_;
    allowSwitchOff_ = true;
    for (const Ref<Toggle>& ref : std::vector<Ref<Toggle>>(toggles_)) {
        Toggle* other = ref.Get();
        // Members already off return at once from SetIsOn() and raise no event.
        if (other && other != toggle) other->SetIsOn(false, notify);
    }
    allowSwitchOff_ = allow;
}

}  // namespace engine
