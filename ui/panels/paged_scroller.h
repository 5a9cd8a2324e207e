// Turns a scroll view into a row or column of equal panels that snaps to one panel at a time:
// lays the panels out, snaps after drags and swipes, can wrap around endlessly, hides panels out
// of view, and keeps page toggles and previous / next buttons in step. It sits on the object of
// the scroll view (ScrollRect) and drives its content.
#pragma once

#include <vector>

#include "engine/event/event.h"
#include "engine/math/math.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/prefab.h"
#include "engine/ui/event_handlers.h"

namespace engine {
class Button;
class RectTransform;
class ScrollRect;
class Toggle;
class ToggleGroup;
}  // namespace engine

namespace vexmold {

class PagedScroller : public engine::Behaviour,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler {
public:
    enum class MovementType { Fixed = 0, Free = 1 };
    enum class MovementAxis { Horizontal = 0, Vertical = 1 };
    enum class SizeControl { Manual = 0, Fit = 1 };
    enum class SnapTarget { Nearest = 0, Previous = 1, Next = 2 };
    enum class Direction { Up = 0, Down = 1, Left = 2, Right = 3 };
    struct Margins {
        float left = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
        float bottom = 0.0f;
    };

    MovementType movementType = MovementType::Fixed;
    MovementAxis movementAxis = MovementAxis::Horizontal;
    bool useAutomaticLayout = true;
    // Fractions of the panel size.
    float automaticLayoutSpacing = 0.25f;
    SizeControl sizeControl = SizeControl::Fit;
    engine::Vec2 size{400.0f, 250.0f};
    Margins automaticLayoutMargins;
    bool useInfiniteScrolling = false;
    float infiniteScrollingSpacing = 0.25f;
    bool useOcclusionCulling = false;
    int startingPanel = 0;
    bool useSwipeGestures = true;
    float minimumSwipeSpeed = 0.0f;
    engine::Ref<engine::Button> previousButton;
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::ToggleGroup> pagination;
    bool useToggleNavigation = true;
    SnapTarget snapTarget = SnapTarget::Next;
    float snapSpeed = 10.0f;
    // The scroll view's speed at or below which a released scroller snaps; -1 snaps at once.
    float thresholdSpeedToSnap = -1.0f;
    bool useHardSnapping = true;
    bool useUnscaledTime = false;

    engine::Event<engine::GameObject*, float> onTransitionEffects;
    engine::Event<int> onPanelSelecting;
    engine::Event<int> onPanelSelected;
    engine::Event<int, int> onPanelCentering;
    engine::Event<int, int> onPanelCentered;

    int NumberOfPanels() const;
    const std::vector<engine::Ref<engine::RectTransform>>& Panels() const { return panels_; }
    int SelectedPanel() const { return selectedPanel_; }
    int CenteredPanel() const { return centeredPanel_; }
    engine::Vec2 ContentLength() const { return contentLength_; }
    engine::Vec2 Velocity() const { return velocity_; }
    bool IsValid() const { return valid_; }
    engine::ScrollRect* GetScrollRect() const;

    void GoToPanel(int panel);
    void GoToPreviousPanel();
    void GoToNextPanel();
    void Add(const engine::Prefab& panelTemplate, int index);
    void AddToFront(const engine::Prefab& panelTemplate) { Add(panelTemplate, 0); }
    void AddToBack(const engine::Prefab& panelTemplate) { Add(panelTemplate, NumberOfPanels()); }
    void Remove(int index);
    void RemoveFromFront() { Remove(0); }
    void RemoveFromBack() { Remove(NumberOfPanels() - 1); }

    // The panel's pivot relative to the viewport's centre, in viewport units.
    engine::Vec2 PanelOffset(int panel) const;
    int NearestPanel() const;
    // Where the content must be for `panel` to sit at the viewport's centre.
    engine::Vec2 CenteringPosition(int panel) const;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

protected:
    void Start() override;
    void Update() override;

private:
    bool Validate() const;
    void Setup();
    void Wire();
    void Unwire();
    void CullPanels(bool forced);
    void WrapPanels(bool forced);
    void ChooseTarget();
    void SnapStep(float dt);
    float FrameTime() const;
    int Axis() const { return movementAxis == MovementAxis::Horizontal ? 0 : 1; }
    float AxisLength(const engine::Vec2& v) const;
    engine::RectTransform* Content() const;
    engine::RectTransform* Viewport() const;

    std::vector<engine::Ref<engine::RectTransform>> panels_;
    std::vector<engine::Ref<engine::Toggle>> toggles_;
    std::vector<engine::ListenerId> toggleListeners_;
    engine::ListenerId previousListener_ = 0;
    engine::ListenerId nextListener_ = 0;
    engine::Ref<engine::Button> wiredPrevious_;
    engine::Ref<engine::Button> wiredNext_;
    int selectedPanel_ = 0;
    int centeredPanel_ = 0;
    engine::Vec2 contentLength_{0.0f};
    engine::Vec2 previousContentPosition_{0.0f};
    engine::Vec2 velocity_{0.0f};
    Direction releaseDirection_ = Direction::Right;
    float releaseSpeed_ = 0.0f;
    bool isDragging_ = false;
    bool isPressing_ = false;
    bool isSelected_ = false;
    bool valid_ = false;
};

}  // namespace vexmold
