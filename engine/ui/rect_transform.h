// The rectangle of an interface element, laid out against its parent's rectangle. It sits
// beside the object's Transform: the Transform's local position is where the pivot is, and the
// rectangle extends from it. Anchors are fractions of the parent's rectangle (min and max; equal
// anchors pin a point, different ones stretch), the pivot a fraction of the own rectangle, the
// anchored position the pivot's offset from the anchor reference point, and the size delta what
// the rectangle adds to the anchors' span.
//
// Without a RectTransform on the parent the rectangle's size is the size delta (a canvas sets
// its own). When a rectangle changes, its children keep their anchored positions: their local
// positions follow. Code that moves the Transform directly moves the element; its anchored
// position reads accordingly.
#pragma once

#include <array>

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace engine {

// A rectangle in a RectTransform's local space: x, y the minimum corner.
struct UiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(const Vec2& p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    bool operator==(const UiRect&) const = default;
};

enum class RectAxis { Horizontal = 0, Vertical = 1 };

class RectTransform final : public Component {
public:
    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 SizeDelta() const { return sizeDelta_; }
    Vec2 AnchoredPosition() const;
    // The change keeps the anchored position and the size delta.
    void SetAnchorMin(const Vec2& anchor);
    void SetAnchorMax(const Vec2& anchor);
    void SetAnchors(const Vec2& min, const Vec2& max);
    void SetPivot(const Vec2& pivot);
    void SetSizeDelta(const Vec2& sizeDelta);
    void SetAnchoredPosition(const Vec2& position);

    // The corners' distances from the anchors: min is the lower-left corner's, max the upper-right's.
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsetMin(const Vec2& offset);
    void SetOffsetMax(const Vec2& offset);

    // In local space, relative to the pivot.
    UiRect Rect() const;
    Vec2 Size() const;
    // Sets the size along an axis, whatever the anchors.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

    // Lower left, upper left, upper right, lower right.
    std::array<Vec3, 4> GetLocalCorners() const;
    std::array<Vec3, 4> GetWorldCorners() const;
    // The point of the element's plane under `worldPoint` seen along the element's normal, in
    // rectangle space; whether it lies inside the rectangle.
    bool ContainsWorldPoint(const Vec3& worldPoint) const;

    // The RectTransform of the parent object, or null.
    RectTransform* ParentRect() const;

private:
    Vec2 ParentSize() const;
    Vec2 ReferencePoint() const;
    // The anchored position before a change, to restore after it.
    void Keep(const Vec2& anchoredPosition);
    void RectChanged();
    void ParentRectChanged();

    Vec2 anchorMin_{0.5f};
    Vec2 anchorMax_{0.5f};
    Vec2 pivot_{0.5f};
    Vec2 sizeDelta_{100.0f};
    // The reference point the anchored position was last measured from, under `cachedParent_`.
    mutable Vec2 cachedReference_{0.0f};
    mutable const RectTransform* cachedParent_ = nullptr;
    mutable bool cached_ = false;
};

}  // namespace engine
