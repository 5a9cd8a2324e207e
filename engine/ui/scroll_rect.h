// A scroll view: content larger than its viewport, moved by dragging and by the wheel. Dragging
// past the content's edge stretches like a rubber band (Elastic) and springs back after the
// release within about `Elasticity` seconds; Clamped stops at the edge; Unrestricted lets it go.
// With inertia the content keeps its release speed and slows down by `DecelerationRate` per
// second. The content is a child of the viewport (the scroll view itself when no viewport is
// set); the normalised position is 0 at the left / bottom end and 1 at the right / top end.
#pragma once

#include <functional>

#include "engine/event/event.h"
#include "engine/math/math.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/event_handlers.h"

namespace engine {

class RectTransform;

enum class ScrollMovementType { Unrestricted, Elastic, Clamped };
enum class DragPhase { Begin, Drag, End };

class ScrollRect final : public Behaviour,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
public:
    RectTransform* Content() const { return content_.Get(); }
    void SetContent(RectTransform* content) { content_ = content; }
    // The viewport set, else the scroll view's own rectangle.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }

    bool horizontal = true;
    bool vertical = true;
    ScrollMovementType movementType = ScrollMovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;

    Vec2 Velocity() const { return velocity_; }
    void SetVelocity(const Vec2& velocity) { velocity_ = velocity; }
    bool IsDragging() const { return dragging_; }
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(const Vec2& position);
    // Stops any motion left from a drag or a spring.
    void StopMovement() { velocity_ = Vec2(0.0f); }

    Event<Vec2> onValueChanged;

    // Set by a component that gates or reshapes drags (several fingers panning together): it gets
    // a copy of each begin-drag, drag and end-drag first, may move its position, and returns false
    // to drop it.
    std::function<bool(DragPhase, PointerEventData&)> dragFilter;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

protected:
    void LateUpdate() override;

private:
    struct Bounds2 {
        Vec2 min{0.0f};
        Vec2 max{0.0f};
    };
    Bounds2 ViewBounds() const;
    Bounds2 ContentBounds() const;
    Vec2 CalculateOffset(const Vec2& delta) const;
    void SetContentAnchoredPosition(Vec2 position);
    static float RubberDelta(float overStretching, float viewSize);
    void BeginDrag(const PointerEventData& eventData);
    void Drag(const PointerEventData& eventData);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    Vec2 velocity_{0.0f};
    bool dragging_ = false;
    Vec2 pointerStartLocal_{0.0f};
    Vec2 contentStartPosition_{0.0f};
    Vec2 previousPosition_{0.0f};
    bool hasPrevious_ = false;
};

}  // namespace engine
