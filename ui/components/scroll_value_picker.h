// A value picked by scrolling a paged scroller to it, one panel per option, and the item that
// each panel carries (its option's id and label).
#pragma once

#include <map>
#include <string>

#include "engine/scene/behaviour.h"
#include "engine/scene/prefab.h"

namespace engine {
class Text;
}

namespace vexmold {

class PagedScroller;

class ScrollValuePickerItem : public engine::Behaviour {
public:
    engine::Ref<engine::Text> text;
    std::string id;
};

class ScrollValuePicker : public engine::Behaviour {
public:
    engine::Ref<PagedScroller> scrollSnap;
    // Builds one panel; it must carry a ScrollValuePickerItem.
    engine::Prefab panelPrefab;

    void AddOption(const std::string& id, const std::string& text);
    // False (logged) for an id that was never added.
    bool GoToOption(const std::string& id);
    // The id on the selected panel; empty when there is none.
    std::string SelectedId() const;

private:
    std::map<std::string, int, std::less<>> indices_;
};

}  // namespace vexmold
