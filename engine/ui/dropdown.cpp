/*
 * Keeps a chosen index in step with its options and caption, and builds the open list from scratch
 * on each Show. The list and its blocker hang from the root canvas, outside the dropdown's own
 * subtree, so Hide has to remove them explicitly. Choices by row and by code both end in Set,
 * which clamps, updates the caption and then notifies.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/runtime/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_data.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

namespace {
// The new object takes its parent's layer, which the draw list passes on with each item.
RectTransform* NewRect(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetLayer(parent->GetGameObject()->Layer());
    return go->AddComponent<RectTransform>();
}
}  // namespace

void Dropdown::SetOptions(std::vector<DropdownOption> options) {
    options_ = std::move(options);
    // Setting the old value again clamps it to the new options: value 4 with only two options left
    // becomes 1 and raises onValueChanged.
    Set(value_, true);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) options_.push_back({text, nullptr});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    // Resets the value directly, so no event is raised even if it was not 0.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::SetValue(int value) { Set(value, true); }
void Dropdown::SetValueWithoutNotify(int value) { Set(value, false); }

void Dropdown::Set(int value, bool notify) {
    // The empty case is split off because std::clamp needs an upper bound that is not below the
    // lower one, and here it would be -1.
    const int clamped = options_.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options_.size()) - 1);
    const bool changed = clamped != value_;
    value_ = clamped;
    // Runs even when the value is unchanged, since the text of that option may be new, and before
    // the event, so listeners find the caption up to date.
    RefreshShownValue();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::SetCaptionText(Text* text) {
    caption_ = text;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (Text* caption = caption_.Get()) {
        // The index is in range here because Set clamps it, ClearOptions zeroes it and AddOptions
        // only appends.
        caption->SetText(options_.empty() ? std::string() : options_[static_cast<std::size_t>(value_)].text);
    }
}

std::vector<Button*> Dropdown::Items() const {
    std::vector<Button*> items;
    if (!list_) return items;
    for (const Ref<Button>& item : items_) {
        if (item) items.push_back(item.Get());
    }
    return items;
}

void Dropdown::Show() {
    if (IsExpanded() || !IsInteractable() || options_.empty()) return;
    Canvas* canvas = nullptr;
    for (Transform* t = GetTransform(); t && !canvas; t = t->Parent())
        canvas = t->GetGameObject()->GetComponent<Canvas>();
    if (!canvas) return;
    // The nearest canvas may be nested, and on the root the list can lie above the other content.
    canvas = canvas->RootCanvas();
    RectTransform* own = GetComponent<RectTransform>();
    if (!own) return;
    Transform* root = canvas->GetTransform();

    // Created before the list, since later siblings draw above earlier ones and the rows must lie
    // over the blocker.
    RectTransform* blocker = NewRect(kBlockerName, root);
    blocker->SetAnchors(Vec2(0.0f), Vec2(1.0f));
    blocker->SetSizeDelta(Vec2(0.0f));
    blocker->SetAnchoredPosition(Vec2(0.0f));
    blocker->GetGameObject()->AddComponent<Image>()->SetColor(Color::Clear());
    // The listeners sit on objects outside this dropdown's subtree, so they hold a Ref, which
    // reads as empty once the dropdown is destroyed.
    Ref<Dropdown> self(this);
    blocker->GetGameObject()->AddComponent<Button>()->onClick.AddListener([self] {
        if (self) self->Hide();
    });
    blocker_ = blocker->GetGameObject();

    const Vec2 size = own->Size();
    const auto corners = own->GetWorldCorners();
    RectTransform* list = NewRect(kListName, root);
    // Matches the dropdown's world scale: 3 under a root scaled by 2 gives a local scale of 1.5.
    list->GetTransform()->SetLocalScale(own->GetTransform()->LossyScale() / root->LossyScale());
    list->SetPivot(Vec2(0.0f, 1.0f));
    list->SetSizeDelta(Vec2(size.x, size.y * static_cast<float>(options_.size())));
    // The list's pivot is its upper left corner, so placing it on the dropdown's lower left corner
    // makes it hang below.
    list->GetTransform()->SetPosition(corners[0]);
    list->GetTransform()->SetRotation(own->GetTransform()->Rotation());
    list->GetGameObject()->AddComponent<Image>();
    list_ = list->GetGameObject();

    items_.clear();
    for (std::size_t i = 0; i < options_.size(); ++i) {
        RectTransform* row = NewRect("Item " + std::to_string(i), list->GetTransform());
        row->SetAnchors(Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f));
        row->SetPivot(Vec2(0.5f, 1.0f));
        row->SetSizeDelta(Vec2(0.0f, size.y));
        // Rows are anchored to the top edge and step downwards: at a height of 30, row 2 starts at
        // -60.
        row->SetAnchoredPosition(Vec2(0.0f, -size.y * static_cast<float>(i)));
        row->GetGameObject()->AddComponent<Image>();
        auto* button = row->GetGameObject()->AddComponent<Button>();
        const int index = static_cast<int>(i);
        button->onClick.AddListener([self, index] {
            if (!self) return;
            self->SetValue(index);
            self->Hide();
        });
        RectTransform* label = NewRect("Item Label", row->GetTransform());
        label->SetAnchors(Vec2(0.0f), Vec2(1.0f));
        label->SetSizeDelta(Vec2(0.0f));
        label->SetAnchoredPosition(Vec2(0.0f));
        auto* text = label->GetGameObject()->AddComponent<Text>();
        // Lets pointer rays pass the label and hit the row's image.
        text->SetRaycastTarget(false);
        text->SetText(options_[i].text);
        items_.emplace_back(button);
    }
}

void Dropdown::Hide() {
    // Inactive at once, so this frame's later rays and draws no longer see it; gone at the end of it.
    for (GameObject* go : {list_.Get(), blocker_.Get()}) {
        if (!go || go->IsPendingDestroy()) continue;
        go->SetActive(false);
        Destroy(go);
    }
    // Cleared at once, though the objects last until the end of the frame, so IsExpanded is false
    // and Show can open a new list right away.
    list_ = nullptr;
    blocker_ = nullptr;
    items_.clear();
}

void Dropdown::OnDisable() {
    // The list is not a child of the dropdown and would otherwise stay open without it.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    Show();
}

}  // namespace engine
