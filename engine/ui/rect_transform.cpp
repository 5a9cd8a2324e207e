/*
 * Derives an element's size from its chain of parents and keeps its position in the Transform,
 * with the anchored position read as an offset from a cached reference point. Setters that alter
 * the rectangle read the anchored position first, change their fields, write the position back
 * through Keep and then notify the children. Each child shifts by the movement of its own
 * reference point and passes the change on down.
 */
#include "engine/ui/rect_transform.h"

#include "engine/scene/game_object.h"

namespace engine {

RectTransform* RectTransform::ParentRect() const {
    Transform* parent = GetTransform()->Parent();
    return parent ? parent->GetGameObject()->GetComponent<RectTransform>() : nullptr;
}

Vec2 RectTransform::ParentSize() const {
    const RectTransform* parent = ParentRect();
    return parent ? parent->Size() : Vec2(0.0f);
}

// Recurses up through the parents. A parent 800 wide, anchors 0 and 1 and a size delta of -20 give
// 780.
Vec2 RectTransform::Size() const { return ParentSize() * (anchorMax_ - anchorMin_) + sizeDelta_; }

UiRect RectTransform::Rect() const {
    const Vec2 size = Size();
    return UiRect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// The pivot picks a point between the anchors. With a parent 400 wide and centred on its pivot,
// anchors 0 and 1 and pivot 0.25 give -200 + 400 * 0.25 = -100.
Vec2 RectTransform::ReferencePoint() const {
    const RectTransform* parent = ParentRect();
    if (!parent) return Vec2(0.0f);
    const UiRect parentRect = parent->Rect();
    const Vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return parentRect.Min() + parentRect.Size() * anchor;
}

Vec2 RectTransform::AnchoredPosition() const {
    const RectTransform* parent = ParentRect();
    // The reference is measured again only on first use or under a new parent; otherwise Keep and
    // ParentRectChanged replace it.
    if (!cached_ || cachedParent_ != parent) {
        cachedReference_ = ReferencePoint();
        cachedParent_ = parent;
        cached_ = true;
    }
    return Vec2(GetTransform()->LocalPosition()) - cachedReference_;
}

void RectTransform::Keep(const Vec2& anchoredPosition) {
    cachedReference_ = ReferencePoint();
    cachedParent_ = ParentRect();
    cached_ = true;
    Transform* transform = GetTransform();
    const Vec3 local = transform->LocalPosition();
    transform->SetLocalPosition(Vec3(cachedReference_ + anchoredPosition, local.z));
}

void RectTransform::SetAnchoredPosition(const Vec2& position) { Keep(position); }

void RectTransform::SetAnchorMin(const Vec2& anchor) { SetAnchors(anchor, anchorMax_); }
void RectTransform::SetAnchorMax(const Vec2& anchor) { SetAnchors(anchorMin_, anchor); }

void RectTransform::SetAnchors(const Vec2& min, const Vec2& max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    // Must be read before the fields change, because an uncached reference is computed from the
    // current anchors and pivot.
    const Vec2 kept = AnchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    Keep(kept);
    RectChanged();
}

void RectTransform::SetPivot(const Vec2& pivot) {
    if (pivot == pivot_) return;
    const Vec2 kept = AnchoredPosition();
    pivot_ = pivot;
    Keep(kept);
    RectChanged();
}

void RectTransform::SetSizeDelta(const Vec2& sizeDelta) {
    if (sizeDelta == sizeDelta_) return;
    const Vec2 kept = AnchoredPosition();
    sizeDelta_ = sizeDelta;
    Keep(kept);
    RectChanged();
}

Vec2 RectTransform::OffsetMin() const { return AnchoredPosition() - sizeDelta_ * pivot_; }
Vec2 RectTransform::OffsetMax() const { return AnchoredPosition() + sizeDelta_ * (Vec2(1.0f) - pivot_); }

// Moves the lower-left corner and holds the upper-right one. With pivot 0.5, raising the offset
// from 0 to 10 takes 10 off the size delta and moves the pivot by 5.
void RectTransform::SetOffsetMin(const Vec2& offset) {
    const Vec2 change = offset - OffsetMin();
    const Vec2 position = AnchoredPosition() + change * (Vec2(1.0f) - pivot_);
    sizeDelta_ -= change;
    Keep(position);
    RectChanged();
}

void RectTransform::SetOffsetMax(const Vec2& offset) {
    const Vec2 change = offset - OffsetMax();
    const Vec2 position = AnchoredPosition() + change * pivot_;
    sizeDelta_ += change;
    Keep(position);
    RectChanged();
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const int i = static_cast<int>(axis);
    Vec2 delta = sizeDelta_;
    // Solves Size for the delta: 760 wanted in a parent of 800 with anchors 0 and 1 gives -40.
    delta[i] = size - ParentSize()[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(delta);
}

std::array<Vec3, 4> RectTransform::GetLocalCorners() const {
    const UiRect r = Rect();
    return {Vec3(r.x, r.y, 0.0f), Vec3(r.x, r.y + r.height, 0.0f), Vec3(r.x + r.width, r.y + r.height, 0.0f),
            Vec3(r.x + r.width, r.y, 0.0f)};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vec3, 4> corners = GetLocalCorners();
    const Transform* transform = GetTransform();
    for (Vec3& corner : corners) corner = transform->TransformPoint(corner);
    return corners;
}

bool RectTransform::ContainsWorldPoint(const Vec3& worldPoint) const {
    // Dropping z in local space projects the point along the element's normal; points on the edges
    // count as inside.
    return Rect().Contains(Vec2(GetTransform()->InverseTransformPoint(worldPoint)));
}

void RectTransform::RectChanged() {
    for (Transform* child : GetTransform()->Children()) {
        if (auto* rect = child->GetGameObject()->GetComponent<RectTransform>()) rect->ParentRectChanged();
    }
}

void RectTransform::ParentRectChanged() {
    const RectTransform* parent = ParentRect();
    const Vec2 reference = ReferencePoint();
    // Without a reference measured under this parent there is nothing to shift from, so the local
    // position stays. Otherwise a reference going from 200 to 250 moves the element by 50, which
    // also preserves any direct Transform movement.
    if (cached_ && cachedParent_ == parent) {
        Transform* transform = GetTransform();
        const Vec3 local = transform->LocalPosition();
        transform->SetLocalPosition(Vec3(Vec2(local) + reference - cachedReference_, local.z));
    }
    cachedReference_ = reference;
    cachedParent_ = parent;
    cached_ = true;
    RectChanged();
}

}  // namespace engine
