/*
 * Builds options as the panels of a paged scroller and turns ids into panel positions and back.
 * Adding an option appends a panel, writes the id on the item inside it and records its index.
 * Going to an option reads that record, while reading the selection takes the id from the item on
 * the selected panel.
 */
#include "ui/components/scroll_value_picker.h"

#include "engine/log/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "ui/panels/paged_scroller.h"

namespace vexmold {

void ScrollValuePicker::AddOption(const std::string& id, const std::string& text) {
    PagedScroller* scroller = scrollSnap.Get();
    engine::ScrollRect* scroll = scroller ? scroller->GetScrollRect() : nullptr;
    if (!scroll || !scroll->Content()) {
        engine::Log::Error("Scroll value picker '{}' has no paged scroller.", GetGameObject()->Name());
        return;
    }
    // Taken before the append, so it is the new panel's own index: with 3 panels present the new
    // one is number 3, and the content must then have 4 children.
    const int index = scroller->NumberOfPanels();
    scroller->AddToBack(panelPrefab);
    engine::Transform* content = scroll->Content()->GetTransform();
    if (content->ChildCount() != index + 1) return;
    auto* item = content->GetChild(index)->GetGameObject()->GetComponentInChildren<ScrollValuePickerItem>(true);
    if (!item) {
        engine::Log::Error("Scroll value picker '{}': the panel has no item.", GetGameObject()->Name());
        return;
    }
    item->id = id;
    if (engine::Text* label = item->text.Get()) label->SetText(text);
    // An id added twice leads to its latest panel; the earlier panel stays and still reports that
    // id when selected.
    indices_[id] = index;
}

bool ScrollValuePicker::GoToOption(const std::string& id) {
    const auto found = indices_.find(id);
    if (found == indices_.end() || !scrollSnap) {
        engine::Log::Error("Scroll value picker '{}' has no option '{}'.", GetGameObject()->Name(), id);
        return false;
    }
    scrollSnap->GoToPanel(found->second);
    return true;
}

std::string ScrollValuePicker::SelectedId() const {
    const PagedScroller* scroller = scrollSnap.Get();
    if (!scroller) return {};
    const int selected = scroller->SelectedPanel();
    const auto& panels = scroller->Panels();
    if (selected < 0 || selected >= static_cast<int>(panels.size()) || !panels[selected]) return {};
    const auto* item = panels[selected]->GetGameObject()->GetComponentInChildren<ScrollValuePickerItem>(true);
    return item ? item->id : std::string();
}

}  // namespace vexmold
