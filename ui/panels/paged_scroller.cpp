/*
 * Moves a scroll view's content so that one of its child panels comes to rest in the middle of the
 * viewport. Setup() lays the panels out, caches them in `panels_` and runs again when their number
 * changes. Buttons, toggles and ChooseTarget() go through GoToPanel(), which records the target;
 * Update() then moves the content with SnapStep(). The drag handlers leave flags and a release
 * speed for later frames to read. `previousContentPosition_` is written at the end of Update(), so
 * a comparison with it tells whether the content has moved since.
 */
#include "ui/panels/paged_scroller.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"

namespace vexmold {

using engine::Vec2;
using engine::Vec3;

engine::ScrollRect* PagedScroller::GetScrollRect() const { return GetComponent<engine::ScrollRect>(); }

engine::RectTransform* PagedScroller::Content() const {
    engine::ScrollRect* scroll = GetScrollRect();
    return scroll ? scroll->Content() : nullptr;
}

engine::RectTransform* PagedScroller::Viewport() const {
    engine::ScrollRect* scroll = GetScrollRect();
    return scroll ? scroll->Viewport() : nullptr;
}

int PagedScroller::NumberOfPanels() const {
    engine::RectTransform* content = Content();
    return content ? content->GetTransform()->ChildCount() : 0;
}

float PagedScroller::FrameTime() const {
    const engine::Time& time = GetRuntime().GetTime();
    return useUnscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime();
}

// Signed along the one axis, so an effect can tell the two sides of the centre apart. In Free mode
// it is a plain distance and never negative.
float PagedScroller::AxisLength(const Vec2& v) const {
    if (movementType == MovementType::Free) return glm::length(v);
    return v[Axis()];
}

// Goes through all the checks instead of stopping at the first, so one run logs every problem. It
// counts the live children, not `panels_`, and can therefore be called before Setup() rebuilds
// that cache.
bool PagedScroller::Validate() const {
    bool valid = true;
    const std::string& name = GetGameObject()->Name();
    if (!Content() || !Viewport()) {
        engine::Log::Error("Paged scroller '{}' needs a scroll view with content.", name);
        valid = false;
    }
    if (engine::ToggleGroup* group = pagination.Get()) {
        const int toggles = group->GetTransform()->ChildCount();
        if (toggles != NumberOfPanels()) {
            engine::Log::Error("Paged scroller '{}': the pagination has {} toggles for {} panels.", name, toggles,
                               NumberOfPanels());
            valid = false;
        }
    }
    // The negated comparison refuses NaN as well as zero and negative speeds.
    if (!(snapSpeed > 0.0f)) {
        engine::Log::Error("Paged scroller '{}': the snap speed must be greater than 0.", name);
        valid = false;
    }
    return valid;
}

void PagedScroller::Start() {
    valid_ = Validate();
    if (!valid_) {
        SetEnabled(false);
        return;
    }
    Setup();
}

void PagedScroller::Setup() {
    engine::ScrollRect& scroll = *GetScrollRect();
    engine::RectTransform& content = *Content();
    engine::RectTransform& viewport = *Viewport();
    const bool free = movementType == MovementType::Free;
    // These features work along a single axis, so Free mode turns them off by overwriting the
    // settings themselves.
    if (free) {
        useOcclusionCulling = false;
        useInfiniteScrolling = false;
        useAutomaticLayout = false;
    }
    scroll.horizontal = free || movementAxis == MovementAxis::Horizontal;
    scroll.vertical = free || movementAxis == MovementAxis::Vertical;
    if (sizeControl == SizeControl::Fit) size = viewport.Size();

    const int axis = Axis();
    const int count = NumberOfPanels();
    // A panel's index is its place among the children. A child without a RectTransform still takes
    // an entry, an empty one, which keeps later indices right and is why entries are tested before
    // use.
    panels_.clear();
    for (engine::Transform* child : content.GetTransform()->Children())
        panels_.emplace_back(child->GetGameObject()->GetComponent<engine::RectTransform>());

    const Vec2 anchor = axis == 0 ? Vec2(0.0f, 0.5f) : Vec2(0.5f, 0.0f);
    if (useAutomaticLayout) {
        const Margins& m = automaticLayoutMargins;
        const Vec2 shrunk = size - Vec2(m.left + m.right, m.top + m.bottom);
        // Puts the pivot at the centre of the cell before the margins are taken off. With width
        // 100, left margin 10 and right margin 30, the panel is 60 wide and its pivot is (50 - 10)
        // / 60 = 0.667, so it spans 10 to 70 around 50. Panel offsets are measured to the pivot,
        // so uneven margins do not shift the snap position. A shrunk size of zero is replaced by 1
        // to avoid dividing by zero.
        const Vec2 pivot((size.x * 0.5f - m.left) / (shrunk.x != 0.0f ? shrunk.x : 1.0f),
                         (size.y * 0.5f - m.bottom) / (shrunk.y != 0.0f ? shrunk.y : 1.0f));
        for (std::size_t i = 0; i < panels_.size(); ++i) {
            engine::RectTransform* panel = panels_[i].Get();
            if (!panel) continue;
            panel->SetAnchors(anchor, anchor);
            panel->SetPivot(pivot);
            panel->SetSizeDelta(shrunk);
            Vec2 position(0.0f);
            // The spacing is a fraction of the panel size. With size 300 and spacing 0.1 the
            // centres lie at 150, 480 and 810.
            position[axis] = size[axis] * 0.5f + size[axis] * (1.0f + automaticLayoutSpacing) * static_cast<float>(i);
            panel->SetAnchoredPosition(position);
        }
        content.SetAnchors(anchor, anchor);
        content.SetPivot(anchor);
        Vec2 contentSize = size;
        // No gap follows the last panel, so one is taken off: three panels give 330 * 3 - 30 =
        // 960. With no panels the result would be negative, hence the max.
        contentSize[axis] = std::max(0.0f, size[axis] * (1.0f + automaticLayoutSpacing) * static_cast<float>(count) -
                                               size[axis] * automaticLayoutSpacing);
        content.SetSizeDelta(contentSize);
    }
    if (useInfiniteScrolling) {
        scroll.movementType = engine::ScrollMovementType::Unrestricted;
        // The length of one full cycle, including the gap between the last panel and the first:
        // 960 + 30 = 990, three times 330. The content itself has to scroll without limits, as
        // WrapPanels() shifts panels and not the content.
        contentLength_ = content.Size() + size * infiniteScrollingSpacing;
    } else {
        contentLength_ = content.Size();
    }

    // The panel removed last may leave nothing to show.
    const int start = count == 0 ? 0 : std::clamp(startingPanel, 0, count - 1);
    // CenteringPosition() measures where the panels are now, so `panels_` must be filled and the
    // layout done by this point.
    if (count > 0) content.SetAnchoredPosition(CenteringPosition(start));
    // Forced, because `previousContentPosition_` still dates from before this layout and an equal
    // value would skip the work.
    WrapPanels(true);
    CullPanels(true);
    selectedPanel_ = centeredPanel_ = start;
    // With no panel selected, a coming Update() picks the target through ChooseTarget().
    isSelected_ = false;
    previousContentPosition_ = content.AnchoredPosition();
    velocity_ = Vec2(0.0f);
    Wire();
}

// Works on the buttons and toggles remembered when they were wired, since the public fields may
// point elsewhere by now.
void PagedScroller::Unwire() {
    if (engine::Button* b = wiredPrevious_.Get()) b->onClick.RemoveListener(previousListener_);
    if (engine::Button* b = wiredNext_.Get()) b->onClick.RemoveListener(nextListener_);
    for (std::size_t i = 0; i < toggles_.size() && i < toggleListeners_.size(); ++i)
        if (engine::Toggle* t = toggles_[i].Get()) t->onValueChanged.RemoveListener(toggleListeners_[i]);
    wiredPrevious_ = nullptr;
    wiredNext_ = nullptr;
    toggles_.clear();
    toggleListeners_.clear();
}

void PagedScroller::Wire() {
    // Setup() can run many times; without this, listeners would pile up and one click would be
    // handled several times.
    Unwire();
    engine::Ref<PagedScroller> self(this);
    if (engine::Button* b = previousButton.Get()) {
        wiredPrevious_ = b;
        previousListener_ = b->onClick.AddListener([self] {
            if (self) self->GoToPreviousPanel();
        });
    }
    if (engine::Button* b = nextButton.Get()) {
        wiredNext_ = b;
        nextListener_ = b->onClick.AddListener([self] {
            if (self) self->GoToNextPanel();
        });
    }
    if (engine::ToggleGroup* group = pagination.Get()) {
        for (engine::Transform* child : group->GetTransform()->Children()) {
            engine::Toggle* toggle = child->GetGameObject()->GetComponent<engine::Toggle>();
            // The toggle's place among the children is its panel index, so a child without a
            // Toggle still takes a slot. The 0 pushed below keeps `toggleListeners_` as long as
            // `toggles_`, because Unwire() walks the two in step.
            toggles_.emplace_back(toggle);
            const int index = static_cast<int>(toggles_.size()) - 1;
            toggleListeners_.push_back(0);
            if (!toggle || !useToggleNavigation) continue;
            toggleListeners_.back() = toggle->onValueChanged.AddListener([self, index](bool on) {
                if (on && self) self->GoToPanel(index);
            });
        }
    }
}

// The vector from the viewport's centre to the panel's pivot, in the viewport's own space. A bad
// index or a destroyed panel gives zero, which makes CenteringPosition() return the current
// position.
Vec2 PagedScroller::PanelOffset(int panel) const {
    engine::RectTransform* viewport = Viewport();
    if (!viewport || panel < 0 || panel >= static_cast<int>(panels_.size()) || !panels_[panel]) return Vec2(0.0f);
    const Vec3 local = viewport->GetTransform()->InverseTransformPoint(panels_[panel]->GetTransform()->Position());
    return Vec2(local) - viewport->Rect().Center();
}

int PagedScroller::NearestPanel() const {
    int nearest = 0;
    float best = 0.0f;
    for (int i = 0; i < static_cast<int>(panels_.size()); ++i) {
        // Only a strictly smaller distance replaces the best, so on a tie the lower index wins.
        const float distance = glm::length(PanelOffset(i));
        if (i == 0 || distance < best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

// Moving the content by minus the offset brings the panel to the centre: with the content at -100
// and the panel 40 right of the centre, the result is -140. Outside Free mode the other axis keeps
// its value.
Vec2 PagedScroller::CenteringPosition(int panel) const {
    engine::RectTransform* content = Content();
    if (!content) return Vec2(0.0f);
    Vec2 position = content->AnchoredPosition();
    const Vec2 offset = PanelOffset(panel);
    if (movementType == MovementType::Free) return position - offset;
    position[Axis()] -= offset[Axis()];
    return position;
}

void PagedScroller::GoToPanel(int panel) {
    if (panel < 0 || panel >= static_cast<int>(panels_.size())) {
        engine::Log::Error("Paged scroller '{}': there is no panel {}.", GetGameObject()->Name(), panel);
        return;
    }
    selectedPanel_ = panel;
    isSelected_ = true;
    onPanelSelected.Invoke(panel);
    if (panel < static_cast<int>(toggles_.size()))
        if (engine::Toggle* toggle = toggles_[panel].Get()) toggle->SetIsOn(true, false);
    // The scroll view's own inertia would pull against the snap. OnBeginDrag() turns it on again.
    if (useHardSnapping)
        if (engine::ScrollRect* scroll = GetScrollRect()) scroll->inertia = false;
}

void PagedScroller::GoToPreviousPanel() {
    if (panels_.empty()) return;
    // Steps from the panel nearest the centre, not from the selected one. During a transition from
    // 0 to 3 that has only reached 1, this selects 0.
    const int p = NearestPanel();
    const int last = static_cast<int>(panels_.size()) - 1;
    GoToPanel(p > 0 ? p - 1 : (useInfiniteScrolling ? last : 0));
}

void PagedScroller::GoToNextPanel() {
    if (panels_.empty()) return;
    const int p = NearestPanel();
    const int last = static_cast<int>(panels_.size()) - 1;
    // At the last panel this goes round to 0 with infinite scrolling and otherwise selects the
    // last one again.
    GoToPanel(p < last ? p + 1 : (useInfiniteScrolling ? 0 : last));
}

void PagedScroller::Add(const engine::Prefab& panelTemplate, int index) {
    const int count = NumberOfPanels();
    if (!Content() || index < 0 || index > count) {
        engine::Log::Error("Paged scroller '{}': cannot add a panel at {} (there are {}).", GetGameObject()->Name(),
                           index, count);
        return;
    }
    engine::GameObject* panel = engine::Instantiate(panelTemplate, Content()->GetTransform());
    panel->GetTransform()->SetSiblingIndex(index);
    // Before Start() placing the child is enough, as Setup() will find it there.
    if (!HasStarted()) return;
    // Setup() begins at `startingPanel`, so the selection is carried over in it: with panel 2
    // selected, adding one at 0 makes it 3.
    startingPanel = selectedPanel_ > index ? selectedPanel_ + 1 : selectedPanel_;
    // With a pagination group, its toggles must already match the new panel count. Otherwise this
    // fails, the layout is not rebuilt and Update() does nothing.
    valid_ = Validate();
    if (valid_) Setup();
}

void PagedScroller::Remove(int index) {
    const int count = NumberOfPanels();
    if (!Content() || index < 0 || index >= count) {
        engine::Log::Error("Paged scroller '{}': cannot remove panel {} (there are {}).", GetGameObject()->Name(),
                           index, count);
        return;
    }
    // Destroyed at once, because Validate() and Setup() below count the children.
    GetRuntime().DestroyImmediate(Content()->GetTransform()->GetChild(index)->GetGameObject());
    if (!HasStarted()) return;
    if (index == selectedPanel_) {
        // The panel that follows the removed one moves into its index, so the number can stay.
        // Removing the last of four, index 3, falls back to 2.
        startingPanel = selectedPanel_ == count - 1 ? selectedPanel_ - 1 : selectedPanel_;
    } else {
        startingPanel = selectedPanel_ > index ? selectedPanel_ - 1 : selectedPanel_;
    }
    // Removing the only panel gives -1 above.
    startingPanel = std::max(startingPanel, 0);
    valid_ = Validate();
    if (valid_) Setup();
}

void PagedScroller::CullPanels(bool forced) {
    if (!useOcclusionCulling) return;
    engine::RectTransform* content = Content();
    if (!forced && content->AnchoredPosition() == previousContentPosition_) return;
    // Reaches one panel size beyond the viewport's edge, so neighbours are active before they
    // scroll into view. With viewport and panels 300 wide the limit is 450: a panel at 330 stays
    // active, one at 660 does not.
    const float half = Viewport()->Size()[Axis()] * 0.5f + size[Axis()];
    for (int i = 0; i < static_cast<int>(panels_.size()); ++i) {
        engine::RectTransform* panel = panels_[i].Get();
        if (!panel) continue;
        const bool visible = std::abs(PanelOffset(i)[Axis()]) <= half;
        if (panel->GetGameObject()->ActiveSelf() != visible) panel->GetGameObject()->SetActive(visible);
    }
}

void PagedScroller::WrapPanels(bool forced) {
    if (!useInfiniteScrolling) return;
    engine::RectTransform* content = Content();
    if (!forced && content->AnchoredPosition() == previousContentPosition_) return;
    const int axis = Axis();
    const float length = contentLength_[axis];
    // A zero length would make every shift below zero, so there is nothing to wrap.
    if (!(length > 0.0f)) return;
    for (int i = 0; i < static_cast<int>(panels_.size()); ++i) {
        engine::RectTransform* panel = panels_[i].Get();
        if (!panel) continue;
        const float offset = PanelOffset(i)[axis];
        Vec2 position = panel->AnchoredPosition();
        // A panel more than half a cycle away is nearer when placed on the other side: with length
        // 990, an offset of 660 becomes -330. Each call shifts a panel by one cycle at most.
        if (offset > length * 0.5f) {
            position[axis] -= length;
        } else if (offset < -length * 0.5f) {
            position[axis] += length;
        } else {
            continue;
        }
        panel->SetAnchoredPosition(position);
    }
}

void PagedScroller::ChooseTarget() {
    const int p = NearestPanel();
    const Vec2 d = PanelOffset(p);
    const Direction dir = releaseDirection_;
    // A release too slow to count as a swipe falls through to the nearest panel, as does a swipe
    // whose direction and offset match no case below.
    if (snapTarget != SnapTarget::Nearest && releaseSpeed_ > minimumSwipeSpeed) {
        if (snapTarget == SnapTarget::Next) {
            // The content moves right and the nearest panel is already right of the centre, so it
            // is on its way out and the one before it is due. A swipe that moves panel 1 to +40
            // selects panel 0. If the nearest panel is still left of the centre, it is coming in
            // and is selected itself.
            if ((dir == Direction::Right && d.x > 0.0f) || (dir == Direction::Up && d.y > 0.0f)) {
                GoToPreviousPanel();
                return;
            }
            if ((dir == Direction::Left && d.x < 0.0f) || (dir == Direction::Down && d.y < 0.0f)) {
                GoToNextPanel();
                return;
            }
        } else {
            // The opposite choice: the nearest panel is still coming in from the left, so the
            // swipe is undone by going to the panel on its right.
            if ((dir == Direction::Right && d.x < 0.0f) || (dir == Direction::Up && d.y < 0.0f)) {
                GoToNextPanel();
                return;
            }
            if ((dir == Direction::Left && d.x > 0.0f) || (dir == Direction::Down && d.y > 0.0f)) {
                GoToPreviousPanel();
                return;
            }
        }
    }
    GoToPanel(p);
}

void PagedScroller::SnapStep(float dt) {
    engine::RectTransform* content = Content();
    // Each frame covers a share of the distance left: dt 0.02 at speed 10 moves a fifth of the
    // way. The upper limit of 1 keeps a long frame from overshooting the target.
    const float step = std::clamp(dt * snapSpeed, 0.0f, 1.0f);
    // The target position is worked out anew each frame, so it stays right when WrapPanels() has
    // shifted the selected panel.
    content->SetAnchoredPosition(glm::mix(content->AnchoredPosition(), CenteringPosition(selectedPanel_), step));
    if (selectedPanel_ == centeredPanel_) {
        onPanelCentering.Invoke(selectedPanel_, selectedPanel_);
    } else if (glm::length(PanelOffset(selectedPanel_)) < Viewport()->Size().x * 0.1f) {
        // The event carries the old panel and the new one, so `centeredPanel_` may change only
        // after it. A panel counts as centred within a tenth of the viewport's width, 30 units for
        // a width of 300.
        onPanelCentered.Invoke(centeredPanel_, selectedPanel_);
        centeredPanel_ = selectedPanel_;
    }
}

void PagedScroller::Update() {
    if (!valid_ || !Content() || !Viewport()) return;
    // Panels added or destroyed from outside change the row: lay out again.
    if (NumberOfPanels() != static_cast<int>(panels_.size())) {
        // Keeps the selection if that index still exists, else takes the last panel; an empty row
        // gives 0.
        startingPanel = std::min(selectedPanel_, std::max(NumberOfPanels() - 1, 0));
        valid_ = Validate();
        if (!valid_) return;
        Setup();
    }
    if (panels_.empty()) return;
    engine::ScrollRect& scroll = *GetScrollRect();
    engine::RectTransform& content = *Content();
    const float dt = FrameTime();

    CullPanels(false);
    if (isSelected_) {
        // With swipe gestures on, a press or drag holds the snap back, so the content does not
        // slide away under the finger. With them off, snapping goes on regardless.
        if (!((isDragging_ || isPressing_) && useSwipeGestures)) SnapStep(dt);
    } else if (!isDragging_) {
        // A threshold of -1 picks the target as soon as the drag is over. Any other value lets the
        // scroll view coast until it is slow enough.
        if (thresholdSpeedToSnap == -1.0f || glm::length(scroll.Velocity()) <= thresholdSpeedToSnap) ChooseTarget();
    }
    // Comes after the snap and before `previousContentPosition_` is updated, so it sees this
    // frame's movement.
    WrapPanels(false);
    if (onTransitionEffects.ListenerCount() > 0) {
        for (int i = 0; i < static_cast<int>(panels_.size()); ++i)
            if (panels_[i]) onTransitionEffects.Invoke(panels_[i]->GetGameObject(), AxisLength(PanelOffset(i)));
    }
    if (useSwipeGestures) {
        const bool free = movementType == MovementType::Free;
        scroll.horizontal = free || movementAxis == MovementAxis::Horizontal;
        scroll.vertical = free || movementAxis == MovementAxis::Vertical;
    } else {
        // Without swipe gestures both axes are locked for as long as a drag lasts, so the pointer
        // cannot move the content.
        scroll.horizontal = scroll.vertical = !isDragging_;
    }
    // Must come before the next line overwrites the old position. A frame with no elapsed time, as
    // when the game is paused, keeps the last velocity instead of dividing by zero.
    if (dt > 0.0f) velocity_ = (content.AnchoredPosition() - previousContentPosition_) / dt;
    previousContentPosition_ = content.AnchoredPosition();
}

void PagedScroller::OnPointerDown(engine::PointerEventData& /*eventData*/) { isPressing_ = true; }
void PagedScroller::OnPointerUp(engine::PointerEventData& /*eventData*/) { isPressing_ = false; }

void PagedScroller::OnBeginDrag(engine::PointerEventData& /*eventData*/) {
    isSelected_ = false;
    isDragging_ = true;
    if (useHardSnapping)
        if (engine::ScrollRect* scroll = GetScrollRect()) scroll->inertia = true;
}

void PagedScroller::OnDrag(engine::PointerEventData& /*eventData*/) {
    // Finding the nearest panel measures every panel, so it is skipped when nobody listens.
    if (onPanelSelecting.ListenerCount() > 0 && !panels_.empty()) onPanelSelecting.Invoke(NearestPanel());
}

void PagedScroller::OnEndDrag(engine::PointerEventData& /*eventData*/) {
    isDragging_ = false;
    if (movementAxis == MovementAxis::Horizontal) {
        // `velocity_` dates from the last Update() and describes the content's movement. A
        // velocity of exactly zero counts as Left here and as Down below.
        releaseDirection_ = velocity_.x > 0.0f ? Direction::Right : Direction::Left;
    } else {
        releaseDirection_ = velocity_.y > 0.0f ? Direction::Up : Direction::Down;
    }
    // Kept apart from `velocity_`, which Update() goes on changing while ChooseTarget() may still
    // be waiting for the scroll view to slow down.
    releaseSpeed_ = glm::length(velocity_);
}

}  // namespace vexmold
