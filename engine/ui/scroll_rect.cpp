/*
 * Moves a content rectangle inside a viewport by changing its anchored position. Drags measure the
 * pointer in viewport space from where the drag began, the wheel adds a scaled step, and
 * LateUpdate applies the elastic return and inertia, then reports movement to listeners. These
 * paths share CalculateOffset, which finds the correction back to the view's edges, and
 * SetContentAnchoredPosition, which holds locked axes still. Velocity is gathered in LateUpdate
 * during a drag and used there once it ends.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>
#include <limits>

#include "engine/math/interpolation.h"
#include "engine/runtime/runtime.h"
#include "engine/time/time.h"
#include "engine/ui/event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* viewport = viewport_.Get()) return viewport;
    return GetComponent<RectTransform>();
}

ScrollRect::Bounds2 ScrollRect::ViewBounds() const {
    const RectTransform* viewport = Viewport();
    if (!viewport) return {};
    const UiRect rect = viewport->Rect();
    return {rect.Min(), rect.Max()};
}

ScrollRect::Bounds2 ScrollRect::ContentBounds() const {
    const RectTransform* viewport = Viewport();
    const RectTransform* content = content_.Get();
    if (!viewport || !content) return {};
    // Starts with inverted extremes so that the first corner replaces both. Rotated or scaled
    // content is measured by its enclosing box in viewport space.
    Bounds2 bounds{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
    for (const Vec3& corner : content->GetWorldCorners()) {
        const Vec2 local(viewport->GetTransform()->InverseTransformPoint(corner));
        bounds.min = glm::min(bounds.min, local);
        bounds.max = glm::max(bounds.max, local);
    }
    // Content smaller than the view counts as filling it, around its pivot.
    const Bounds2 view = ViewBounds();
    // With a view 100 high, content 40 high and pivot y 1, the excess of 60 is all added below, so
    // the content stays at the top.
    const Vec2 excess = (view.max - view.min) - (bounds.max - bounds.min);
    const Vec2 pivot = content->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        if (excess[axis] > 0.0f) {
            bounds.min[axis] -= excess[axis] * pivot[axis];
            bounds.max[axis] += excess[axis] * (1.0f - pivot[axis]);
        }
    }
    return bounds;
}

// Returns the shift that closes any gap left after moving the content by delta. With a view from 0
// to 100 and content from 0 to 300, a delta of 20 opens a gap on the left and gives -20. One edge
// per axis is corrected, left before right and top before bottom. Locked axes give zero.
Vec2 ScrollRect::CalculateOffset(const Vec2& delta) const {
    Vec2 offset(0.0f);
    if (movementType == ScrollMovementType::Unrestricted || !content_) return offset;
    const Bounds2 view = ViewBounds();
    const Bounds2 content = ContentBounds();
    const Vec2 min = content.min + delta;
    const Vec2 max = content.max + delta;
    if (horizontal) {
        if (min.x > view.min.x) {
            offset.x = view.min.x - min.x;
        } else if (max.x < view.max.x) {
            offset.x = view.max.x - max.x;
        }
    }
    if (vertical) {
        if (max.y < view.max.y) {
            offset.y = view.max.y - max.y;
        } else if (min.y > view.min.y) {
            offset.y = view.min.y - min.y;
        }
    }
    return offset;
}

// Maps an overshoot to a displacement that grows ever more slowly and stays below viewSize. An
// overshoot of 100 in a view of 100 gives (1 - 1 / 1.55) * 100, about 35.5, with the sign of the
// input.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    const float sign = overStretching < 0.0f ? -1.0f : 1.0f;
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
    RectTransform* content = content_.Get();
    if (!content) return;
    const Vec2 current = content->AnchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position != current) content->SetAnchoredPosition(position);
}

// Zero means the minimum edges of content and view meet, one that the maximum edges do. A view
// from 0 to 100 over content from -50 to 250 hides 200, which gives 50 / 200 = 0.25. With nothing
// hidden there is no division and the result is 0 or 1.
Vec2 ScrollRect::NormalizedPosition() const {
    const Bounds2 view = ViewBounds();
    const Bounds2 content = ContentBounds();
    Vec2 normalized(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = (content.max[axis] - content.min[axis]) - (view.max[axis] - view.min[axis]);
        normalized[axis] = hidden > 0.0f ? (view.min[axis] - content.min[axis]) / hidden
                                         : (view.min[axis] > content.min[axis] ? 1.0f : 0.0f);
    }
    return normalized;
}

void ScrollRect::SetNormalizedPosition(const Vec2& position) {
    RectTransform* content = content_.Get();
    if (!content) return;
    const Bounds2 view = ViewBounds();
    const Bounds2 bounds = ContentBounds();
    Vec2 anchored = content->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = (bounds.max[axis] - bounds.min[axis]) - (view.max[axis] - view.min[axis]);
        // Inverts NormalizedPosition: with 200 hidden and the view starting at 0, position 0.25
        // wants the content's minimum at -50. Positions outside 0 to 1 are not clamped.
        const float wantedMin = view.min[axis] - position[axis] * hidden;
        anchored[axis] += wantedMin - bounds.min[axis];
    }
    if (anchored != content->AnchoredPosition()) content->SetAnchoredPosition(anchored);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    // Stops content that is still coasting before a drag begins.
    velocity_ = Vec2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!dragFilter) return BeginDrag(eventData);
    // The filter gets a copy, so the caller's event stays as it was. If it returns false, no drag
    // starts.
    PointerEventData filtered = eventData;
    if (dragFilter(DragPhase::Begin, filtered)) BeginDrag(filtered);
}

void ScrollRect::BeginDrag(const PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !content_) return;
    const RectTransform* viewport = Viewport();
    if (!viewport) return;
    // Drag uses the same press camera and viewport space, so the two points can be subtracted.
    const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*viewport, eventData.position,
                                                                                eventData.PressEventCamera());
    if (!local) return;
    pointerStartLocal_ = *local;
    contentStartPosition_ = content_->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragFilter) return Drag(eventData);
    PointerEventData filtered = eventData;
    if (dragFilter(DragPhase::Drag, filtered)) Drag(filtered);
}

void ScrollRect::Drag(const PointerEventData& eventData) {
    if (!dragging_ || eventData.button != PointerEventData::InputButton::Left || !content_) return;
    const RectTransform* viewport = Viewport();
    const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*viewport, eventData.position,
                                                                                eventData.PressEventCamera());
    if (!local) return;
    // Measured from the start of the drag rather than the last event, so edge corrections do not
    // add up and the content meets the pointer again when it comes back.
    Vec2 position = contentStartPosition_ + (*local - pointerStartLocal_);
    const Vec2 offset = CalculateOffset(position - content_->AnchoredPosition());
    // This puts the content exactly on the edge; the elastic case then gives back part of the
    // overshoot. Pulled 100 past the edge of a view of 100, the offset is -100 and the content
    // ends about 35.5 beyond the edge.
    position += offset;
    if (movementType == ScrollMovementType::Elastic) {
        const Bounds2 view = ViewBounds();
        for (int axis = 0; axis < 2; ++axis) {
            if (offset[axis] != 0.0f)
                position[axis] -= RubberDelta(offset[axis], view.max[axis] - view.min[axis]);
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (dragFilter) {
        PointerEventData filtered = eventData;
        if (!dragFilter(DragPhase::End, filtered)) return;
    }
    if (eventData.button != PointerEventData::InputButton::Left) return;
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!content_) return;
    Vec2 delta = eventData.scrollDelta;
    // The wheel turned away from the user brings the start of the content into view.
    delta.y *= -1.0f;
    if (vertical && !horizontal) {
        // The stronger axis drives a view that scrolls one way, so sideways input still works: (3,
        // 1) becomes (0, 3).
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (horizontal && !vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    Vec2 position = content_->AnchoredPosition() + delta * scrollSensitivity;
    // Elastic movement may overshoot here; LateUpdate then draws it back.
    if (movementType == ScrollMovementType::Clamped)
        position += CalculateOffset(position - content_->AnchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* content = content_.Get();
    if (!content) return;
    const float dt = GetRuntime().GetTime().UnscaledDeltaTime();
    const Vec2 offset = CalculateOffset(Vec2(0.0f));
    // The first update only sets the baseline, so the starting position is not reported as a
    // movement.
    if (!hasPrevious_) {
        previousPosition_ = content->AnchoredPosition();
        hasPrevious_ = true;
    }
    // Skipped during a drag so that the spring and inertia do not work against the pointer.
    if (!dragging_ && dt > 0.0f && (offset != Vec2(0.0f) || velocity_ != Vec2(0.0f))) {
        Vec2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == ScrollMovementType::Elastic && offset[axis] != 0.0f) {
                float speed = velocity_[axis];
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity,
                                            std::numeric_limits<float>::infinity(), dt);
                if (std::abs(speed) < 1.0f) speed = 0.0f;
                velocity_[axis] = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of the frame rate: a rate of
                // 0.25 leaves half the velocity after 0.5 seconds, in one step or many.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0.0f;
            }
        }
        if (movementType == ScrollMovementType::Clamped)
            position += CalculateOffset(position - content->AnchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0.0f) {
        // Must come before previousPosition_ is updated below, or the measured movement would be
        // zero. The blend weight is dt * 10: a fifth of the new velocity at 0.02 seconds, all of
        // it from 0.1 seconds on.
        const Vec2 newVelocity = (content->AnchoredPosition() - previousPosition_) / dt;
        velocity_ = glm::mix(velocity_, newVelocity, std::min(dt * 10.0f, 1.0f));
    }
    // Compares with the last update, so several moves in between give a single call. The position
    // is stored before the call, so a listener that moves the content is noticed on the next
    // update.
    if (content->AnchoredPosition() != previousPosition_) {
        previousPosition_ = content->AnchoredPosition();
        onValueChanged.Invoke(NormalizedPosition());
    }
}

}  // namespace engine
