/*
 * Turns clicks on an object in the scene into a selection that an outline shows. The Click
 * listener only stamps the frame, and Update acts on that stamp one or more frames later through
 * SetSelected. Update also pairs each primary press with its release and unselects when the pair
 * was a click elsewhere. The object selected last is held in a slot on the runtime, which
 * SetSelected and OnDestroy keep in step.
 */
#include "ui/input/select.h"

#include <algorithm>

#include "core/utility/camera_utility.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/event_system.h"

namespace vexmold {

namespace {
struct SelectSlot {
    engine::Ref<Select> selected;
};

bool PointerOverInterface(engine::Runtime& runtime) {
    engine::EventSystem* system = engine::EventSystem::Current(runtime);
    return system && system->IsPointerOverUi();
}
}  // namespace

Select* Select::GlobalSelected(engine::Runtime& runtime) {
    auto* slot = runtime.Find<SelectSlot>();
    return slot ? slot->selected.Get() : nullptr;
}

void Select::Awake() {
    hover_ = GetComponentInChildren<Hover>(true);
    click_ = GetComponentInChildren<Click>(true);
    outline_ = GetComponentInChildren<engine::Outline>(true);
    if (engine::Outline* outline = outline_.Get()) {
        outline->SetWidth(outlineWidth);
        outline->SetEnabled(false);
    }
    if (Click* click = click_.Get()) {
        engine::Ref<Select> self(this);
        click->onClick.AddListener([self] {
            if (Select* s = self.Get()) s->clickFrame_ = s->GetRuntime().GetTime().FrameCount();
        });
    }
}

// The slot is cleared only if it still points here, as another object may have taken it since.
void Select::OnDestroy() {
    auto* slot = GetRuntime().Find<SelectSlot>();
    if (slot && slot->selected.Get() == this) slot->selected = nullptr;
}

// Selecting does not unselect the previous object; that one does so in its own Update. Its late
// unselect must leave the slot alone if the new object already holds it, hence the check.
// Listeners run last and see the new state, and they are called even when the value did not
// change.
void Select::SetSelected(bool selected) {
    selected_ = selected;
    if (useOutline) {
        if (engine::Outline* outline = outline_.Get()) outline->SetEnabled(selected);
    }
    auto& slot = GetRuntime().Get<SelectSlot>();
    if (selected) {
        slot.selected = this;
    } else if (slot.selected.Get() == this) {
        slot.selected = nullptr;
    }
    onSelect.Invoke(selected);
}

// A hit on nothing counts as elsewhere, but a hit on something without a Select does not. The tag
// compared is that of the collider that was hit, not of the Select above it.
bool Select::ClickedElsewhere() const {
    engine::Camera* camera = CameraUtility::FindMainCamera(GetRuntime());
    if (!camera) return false;
    const engine::Vec2 pointer = engine::Input::Of(GetRuntime()).MousePosition();
    const auto hit = engine::PhysicsWorld::Of(GetRuntime()).Raycast(camera->ScreenPointToRay(pointer));
    if (!hit || !hit->collider) return true;
    const Select* other = hit->collider->GetComponentInParent<Select>();
    if (!other || other == this) return false;
    const std::string& tag = hit->collider->Tag();
    return std::find(ignoredTags.begin(), ignoredTags.end(), tag) == ignoredTags.end();
}

void Select::Update() {
    const engine::Input& input = engine::Input::Of(GetRuntime());
    const std::int64_t frame = GetRuntime().GetTime().FrameCount();
    // The click that selects counts from the next frame, so that it is not also a click elsewhere.
    if (clickFrame_ >= 0 && frame > clickFrame_) {
        // A click stamped in frame 120 selects in frame 121 at the earliest.
        clickFrame_ = -1;
        if (!selected_) SetSelected(true);
        return;
    }
    if (input.GetMouseButtonDown(0)) {
        pressPosition_ = input.MousePosition();
        pressOverInterface_ = PointerOverInterface(GetRuntime());
    }
    if (!selected_ || clickFrame_ >= 0 || !input.GetMouseButtonUp(0)) return;
    if (glm::length(input.MousePosition() - pressPosition_) > threshold) return;
    // Both ends of the click must be off the interface.
    if (pressOverInterface_ || PointerOverInterface(GetRuntime())) return;
    if (ClickedElsewhere()) SetSelected(false);
}

}  // namespace vexmold
