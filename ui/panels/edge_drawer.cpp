/*
 * Slides a panel between a closed and an open position at one edge of its parent. Setup computes
 * both positions from the placement and the panel's size, and everything after it relies on them.
 * SetState only picks a target; Update eases the panel towards it, reports arrival and matches the
 * overlay to the panel's position. During a drag Update leaves the position to OnDrag, and
 * OnEndDrag picks the next target from the release speed or the distance.
 */
#include "ui/panels/edge_drawer.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/render/material.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_data.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_objects.h"

namespace vexmold {

using engine::Vec2;

namespace {

// Null on either side gives false, so a drawer without a handle is never dragged by one.
bool IsAtOrUnder(const engine::GameObject* object, const engine::GameObject* ancestor) {
    if (!object || !ancestor) return false;
    return object == ancestor || object->GetTransform()->IsChildOf(ancestor->GetTransform());
}

}  // namespace

void EdgeDrawer::Awake() { rect_ = GetComponent<engine::RectTransform>(); }

void EdgeDrawer::Start() {
    if (!Setup()) SetEnabled(false);
}

// Listeners are told on each call, even if the target stays the same.
void EdgeDrawer::SetState(State state) {
    targetState_ = state;
    onStateSelected.Invoke(state);
}

// The checks do not stop at the first failure, so one run logs each wrong setting.
bool EdgeDrawer::Validate() const {
    bool valid = true;
    if (!rect_) {
        engine::Log::Error("Edge drawer '{}' needs a rectangle.", GetGameObject()->Name());
        valid = false;
    }
    // Written as a negation so that NaN is refused too.
    if (!(transitionSpeed > 0.0f)) {
        engine::Log::Error("Edge drawer '{}': the transition speed must be greater than 0.",
                           GetGameObject()->Name());
        valid = false;
    }
    if (engine::GameObject* h = handle.Get()) {
        if (handleDraggable && h->GetTransform()->Parent() != GetTransform()) {
            engine::Log::Error("Edge drawer '{}': a draggable handle must be a direct child of the panel.",
                               GetGameObject()->Name());
            valid = false;
        }
        if (handleToggleStateOnPressed && !h->GetComponent<engine::Button>()) {
            engine::Log::Error("Edge drawer '{}': toggling on press needs a button on the handle.",
                               GetGameObject()->Name());
            valid = false;
        }
    }
    return valid;
}

// The flag drops first, so a failed second call leaves sliding and dragging off.
bool EdgeDrawer::Setup() {
    setUp_ = false;
    if (!Validate()) return false;
    canvas_ = GetComponentInParent<engine::Canvas>();
    if (canvas_) canvas_ = canvas_->RootCanvas();

    engine::RectTransform& rect = *rect_;
    // Read before the anchors change, because the size of a stretched rectangle depends on them.
    // With both anchors in one point, the size delta set below is the size itself.
    const Vec2 size = rect.Size();
    const float y = rect.AnchoredPosition().y;
    Vec2 anchor{0.0f};
    Vec2 pivot{0.0f};
    switch (placement) {
        // The panel's right edge sits on the parent's left edge, so at x = 0 it is just out of
        // view. A panel 300 wide is fully in at x = 300; on the right side the same panel goes to
        // -300.
        case Placement::Left:
            anchor = {0.0f, 0.5f};
            pivot = {1.0f, 0.5f};
            closedPosition_ = {0.0f, y};
            openPosition_ = {size.x, y};
            break;
        case Placement::Right:
            anchor = {1.0f, 0.5f};
            pivot = {0.0f, 0.5f};
            closedPosition_ = {0.0f, y};
            openPosition_ = {-size.x, y};
            break;
        // Top and bottom centre the panel by setting x to 0, while left and right keep the y it
        // had.
        case Placement::Top:
            anchor = {0.5f, 1.0f};
            pivot = {0.5f, 0.0f};
            closedPosition_ = {0.0f, 0.0f};
            openPosition_ = {0.0f, -size.y};
            break;
        case Placement::Bottom:
            anchor = {0.5f, 0.0f};
            pivot = {0.5f, 1.0f};
            closedPosition_ = {0.0f, 0.0f};
            openPosition_ = {0.0f, size.y};
            break;
    }
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    // Both states start equal, so Update reports no change for the initial layout.
    currentState_ = targetState_ = defaultState;
    onStateSelected.Invoke(targetState_);
    rect.SetAnchoredPosition(StatePosition(currentState_));

    if (engine::GameObject* h = handle.Get()) {
        if (handleToggleStateOnPressed) {
            if (auto* button = h->GetComponent<engine::Button>()) {
                // Keeps a repeated Setup from adding a second toggle, which would undo the first
                // on each press. Listeners that other code added to this button go as well.
                button->onClick.RemoveAllListeners();
                engine::Ref<EdgeDrawer> self(this);
                button->onClick.AddListener([self] {
                    if (self) self->ToggleState();
                });
            }
        }
        // Labels on the handle must not take the press from the handle's own picture.
        const auto* own = h->GetComponent<engine::Graphic>();
        for (engine::Text* text : h->GetComponentsInChildren<engine::Text>(true)) {
            // If the handle's own graphic is a text, it must go on taking presses.
            if (text != own) text->SetRaycastTarget(false);
        }
    }
    if (useOverlay && !overlayImage_) MakeOverlay();
    setUp_ = true;
    return true;
}

void EdgeDrawer::MakeOverlay() {
    engine::Transform* parent = GetTransform()->Parent();
    const std::string& name = GetGameObject()->Name();
    // Beside the drawer: under its parent, or a root of its own runtime.
    const auto beside = [&](std::string objectName) {
        return parent ? engine::CreateStretchedUiObject(std::move(objectName), parent)
                      : engine::CreateStretchedUiObject(GetGameObject()->Host(), std::move(objectName));
    };
    if (useBlur) {
        engine::RectTransform* blur = beside(name + kBlurSuffix);
        // Taking the drawer's index places the blur just behind it and moves the drawer up by one.
        // The overlay below reads the index afresh and so lands between the two.
        blur->GetTransform()->SetSiblingIndex(GetTransform()->SiblingIndex());
        blur->GetTransform()->SetLocalScale(engine::Vec3(1.0f));
        blurImage_ = blur->GetGameObject()->AddComponent<engine::Image>();
        blurImage_->SetRaycastTarget(false);
        blurInstance_ = blurMaterial ? engine::Material::Instantiate(*blurMaterial)
                                     : std::make_shared<engine::Material>("Blur");
        blurInstance_->SetFloat(kBlurRadiusProperty, 0.0f);
    }
    engine::RectTransform* overlay = beside(name + kOverlaySuffix);
    overlay->GetTransform()->SetSiblingIndex(GetTransform()->SiblingIndex());
    overlay->GetTransform()->SetLocalScale(engine::Vec3(1.0f));
    overlayImage_ = overlay->GetGameObject()->AddComponent<engine::Image>();
    engine::Color colour = overlayColour;
    // A drawer that starts closed must not dim the screen before the first Update.
    if (defaultState != State::Open) colour.a = 0.0f;
    overlayImage_->SetColor(colour);
    overlayImage_->SetRaycastTarget(overlayCloseOnPressed);
    auto* button = overlay->GetGameObject()->AddComponent<engine::Button>();
    button->SetTargetGraphic(nullptr);
    engine::Ref<EdgeDrawer> self(this);
    button->onClick.AddListener([self] {
        if (self) self->Close();
    });
}

engine::GameObject* EdgeDrawer::Overlay() const {
    return overlayImage_ ? overlayImage_->GetGameObject() : nullptr;
}

engine::GameObject* EdgeDrawer::Blur() const { return blurImage_ ? blurImage_->GetGameObject() : nullptr; }

Vec2 EdgeDrawer::StatePosition(State state) const {
    return state == State::Open ? openPosition_ : closedPosition_;
}

float EdgeDrawer::Length() const {
    if (!rect_) return 0.0f;
    const Vec2 size = rect_->Size();
    return Horizontal() ? size.x : size.y;
}

// Measured as distance from the closed position, so it works for negative open positions too: a
// right-hand panel 300 wide at x = -75 gives 0.25. A length of zero gives 0 instead of a division
// by zero.
float EdgeDrawer::Openness() const {
    const float length = Length();
    if (!rect_ || !(length > 0.0f)) return 0.0f;
    return glm::length(rect_->AnchoredPosition() - closedPosition_) / length;
}

void EdgeDrawer::Update() {
    if (!setUp_ || !rect_) return;
    engine::RectTransform& rect = *rect_;
    const Vec2 target = StatePosition(targetState_);
    if (!isDragging_) {
        // The step is a share of the remaining distance: at speed 10, a frame of 0.02 s covers a
        // fifth of it. The limit of 1 keeps a long frame from overshooting. Unscaled time lets the
        // panel move while game time stands still.
        const float step =
            std::clamp(GetRuntime().GetTime().UnscaledDeltaTime() * transitionSpeed, 0.0f, 1.0f);
        rect.SetAnchoredPosition(glm::mix(rect.AnchoredPosition(), target, step));
        if (currentState_ != targetState_) {
            // The easing slows down near the target, so the last tenth counts as arrived: 30 units
            // for a length of 300. The panel goes on easing after the event.
            if (glm::length(target - rect.AnchoredPosition()) <= Length() * 0.1f) {
                currentState_ = targetState_;
                onStateChanged.Invoke(currentState_);
            } else {
                onStateChanging.Invoke(targetState_);
            }
        }
    }
    if (engine::Image* overlay = overlayImage_.Get()) {
        const float openness = Openness();
        // Once closing is chosen the overlay lets presses through, even while it is still fading.
        overlay->SetRaycastTarget(overlayCloseOnPressed && targetState_ == State::Open);
        engine::Color colour = overlayColour;
        colour.a = overlayColour.a * openness;
        overlay->SetColor(colour);
        // The radius moves in whole steps: with blurRadius 10, an openness of 0.55 gives 5.
        if (blurInstance_)
            blurInstance_->SetFloat(kBlurRadiusProperty,
                                    std::floor(openness * static_cast<float>(blurRadius)));
    }
}

// Without a canvas or parent rectangle the raw screen point serves, since the drag uses only
// differences between points. False means the point could not be mapped, and `point` is then left
// alone.
bool EdgeDrawer::PointOnCanvas(const engine::PointerEventData& eventData, const Vec2& screen,
                               Vec2& point) const {
    const engine::RectTransform* area = canvas_ ? canvas_->GetRectTransform() : rect_->ParentRect();
    if (!area) {
        point = screen;
        return true;
    }
    const auto local = engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        *area, screen, eventData.PressEventCamera());
    if (!local) return false;
    point = *local;
    return true;
}

// Only notes whether a drag may start from here. The body counts only when the drawer's own object
// is hit, not one of its children.
void EdgeDrawer::OnInitializePotentialDrag(engine::PointerEventData& eventData) {
    const engine::GameObject* over = eventData.pointerCurrentRaycast.gameObject.Get();
    potentialDrag_ = (handleDraggable && IsAtOrUnder(over, handle.Get())) ||
                     (menuDraggable && over == GetGameObject());
}

void EdgeDrawer::OnBeginDrag(engine::PointerEventData& eventData) {
    isDragging_ = potentialDrag_ && setUp_;
    if (!isDragging_) return;
    // From the press, so that the panel stays under the finger rather than lagging by the drag threshold.
    if (!PointOnCanvas(eventData, eventData.pressPosition, dragStartPoint_)) {
        isDragging_ = false;
        return;
    }
    lastPosition_ = rect_->AnchoredPosition();
    lastTime_ = GetRuntime().GetTime().UnscaledTime();
    velocity_ = Vec2(0.0f);
}

void EdgeDrawer::OnDrag(engine::PointerEventData& eventData) {
    if (!isDragging_ || !rect_) return;
    Vec2 point;
    if (!PointOnCanvas(eventData, eventData.position, point)) return;
    const int axis = Horizontal() ? 0 : 1;
    Vec2 position = rect_->AnchoredPosition();
    // The offset starts at the target state's position. For a closed left panel pressed at x = 20
    // and dragged to x = 140, it is 0 + 120 = 120.
    position[axis] = StatePosition(targetState_)[axis] + (point[axis] - dragStartPoint_[axis]);
    // Right and top have negative open positions, so the limits are sorted for each axis.
    position = glm::clamp(position, glm::min(closedPosition_, openPosition_),
                          glm::max(closedPosition_, openPosition_));
    rect_->SetAnchoredPosition(position);
    onStateSelecting.Invoke(targetState_);

    const double now = GetRuntime().GetTime().UnscaledTime();
    // A second event at the same time would divide by zero, so the earlier velocity stays.
    if (now > lastTime_) velocity_ = (position - lastPosition_) / static_cast<float>(now - lastTime_);
    lastPosition_ = position;
    lastTime_ = now;
}

void EdgeDrawer::OnEndDrag(engine::PointerEventData& /*eventData*/) {
    if (!isDragging_) return;
    releaseVelocity_ = velocity_;
    isDragging_ = false;
    // A flick is decided by its direction alone, however short the drag: towards the middle of the
    // screen opens, towards the edge closes.
    if (glm::length(releaseVelocity_) > thresholdDragSpeed) {
        bool open = false;
        switch (placement) {
            case Placement::Left: open = releaseVelocity_.x > 0.0f; break;
            case Placement::Right: open = releaseVelocity_.x < 0.0f; break;
            case Placement::Top: open = releaseVelocity_.y < 0.0f; break;
            case Placement::Bottom: open = releaseVelocity_.y > 0.0f; break;
        }
        SetState(open ? State::Open : State::Closed);
        return;
    }
    const float openness = Openness();
    // The share is counted from the target state. With a threshold of 0.5, an open drawer let go
    // at openness 0.4 was dragged 0.6 and closes.
    const float dragged = targetState_ == State::Open ? 1.0f - openness : openness;
    if (dragged > thresholdDraggedFraction) {
        ToggleState();
    } else {
        // Too short a drag goes back to the state last reached, and Update slides the panel there.
        SetState(currentState_);
    }
}

void EdgeDrawer::OnDestroy() { blurInstance_.reset(); }

}  // namespace vexmold
