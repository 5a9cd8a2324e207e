// A 3-D object the player selects by clicking it (its Click below it), shown by an outline.
// While selected, a primary click elsewhere — not over the interface, and on nothing or on
// another selectable object (unless its tag is ignored) — unselects it. The selection of the
// last selected object is kept per runtime (GlobalSelected).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/event/event.h"
#include "engine/math/math.h"
#include "engine/render/outline.h"
#include "engine/scene/behaviour.h"
#include "ui/input/pointer_3d.h"

namespace vexmold {

class Select : public engine::Behaviour {
public:
    engine::Event<bool> onSelect;
    float outlineWidth = 4.0f;
    // How far (screen units) the pointer may move between press and release for a click.
    float threshold = 10.0f;
    std::vector<std::string> ignoredTags;
    bool useOutline = true;

    bool IsSelected() const { return selected_; }
    void SetSelected(bool selected);
    // The selected object most recently selected in `runtime`, or null.
    static Select* GlobalSelected(engine::Runtime& runtime);

    engine::Outline* GetOutline() const { return outline_.Get(); }
    Hover* GetHover() const { return hover_.Get(); }
    Click* GetClick() const { return click_.Get(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool ClickedElsewhere() const;

    bool selected_ = false;
    engine::Ref<engine::Outline> outline_;
    engine::Ref<Hover> hover_;
    engine::Ref<Click> click_;
    std::int64_t clickFrame_ = -1;
    engine::Vec2 pressPosition_{0.0f};
    bool pressOverInterface_ = false;
};

}  // namespace vexmold
