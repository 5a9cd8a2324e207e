// The pinch scaler and the multi-touch scroll view, driven by scripted touches and the wheel on
// an 800 x 600 screen with a 400 x 400 view in its middle.
#include "ui/panels/pinch_scaler.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/runtime/runtime.h"
#include "engine/system/system_info.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "ui/panels/multi_touch_scroll_rect.h"

namespace vexmold {
namespace {

using engine::Vec2;
using engine::Vec3;

// The view is centred on the screen, so it covers x 200 to 600 and y 100 to 500. The tests choose
// their points from that: (400, 300) is its middle and (50, 50) lies outside it.
class PinchScalerTest : public ::testing::Test {
public:
    PinchScalerTest() {
        canvas = engine::CreateOverlayCanvas("canvas");
        engine::CreateEventSystem();
        engine::RectTransform* view = engine::CreateUiObject("view", canvas->GetTransform());
        view->SetSizeDelta({400, 400});
        view->GetGameObject()->AddComponent<engine::Image>();
        scroll = view->GetGameObject()->AddComponent<engine::ScrollRect>();
        // Free movement without coasting leaves the content exactly where a pan or zoom put it.
        // With inertia it would drift on after the fingers stop, and the exact comparison of
        // positions in the panning test would fail.
        scroll->movementType = engine::ScrollMovementType::Unrestricted;
        scroll->inertia = false;
        content = engine::CreateUiObject("content", view->GetTransform());
        content->SetSizeDelta({400, 400});
        content->GetGameObject()->AddComponent<engine::Image>();
        scroll->SetContent(content);
        multiTouch = view->GetGameObject()->AddComponent<MultiTouchScrollRect>();
        scaler = view->GetGameObject()->AddComponent<PinchScaler>();
    }
    void SetDevice(engine::DeviceType type) { runtime.Get<engine::SystemInfo>().SetDeviceType(type); }
    // Two fingers down `start` apart around the centre of the view, then `factor` times as far apart.
    void Pinch(float start, float factor) {
        // The frame between landing and moving lets the starting distance be seen before it
        // changes. With start 100 and factor 2 the fingers go from 350 and 450 to 300 and 500,
        // while their midpoint stays at 400. Large factors carry them off the screen (factor 100
        // gives -4600 and 5400), so only the landing points lie in the view.
        ui.input->TouchBegin(0, {400 - start / 2, 300});
        ui.input->TouchBegin(1, {400 + start / 2, 300});
        ui.Frame();
        ui.input->TouchMove(0, {400 - start * factor / 2, 300});
        ui.input->TouchMove(1, {400 + start * factor / 2, 300});
        ui.Frame();
    }
    void LiftAll() {
        ui.input->TouchEnd(0);
        ui.input->TouchEnd(1);
        ui.Frame();
    }
    // Where a screen point lies on the content, as a fraction of its rectangle, and back.
    Vec2 Fraction(const Vec2& screen) const {
        // Corners 0 and 2 are opposite ones, so this holds for an unrotated content of non-zero
        // size. At zoom 1 the content fills the view, and (500, 350) gives (300 / 400, 250 / 400)
        // = (0.75, 0.625).
        const auto c = content->GetWorldCorners();
        return (screen - Vec2(c[0])) / (Vec2(c[2]) - Vec2(c[0]));
    }
    Vec2 OnScreen(const Vec2& fraction) const {
        // Reads the corners as they are now: a fraction taken before a zoom and turned back after
        // it tells where that piece of content went.
        const auto c = content->GetWorldCorners();
        return Vec2(c[0]) + fraction * (Vec2(c[2]) - Vec2(c[0]));
    }

    // The scope and the driver refer to the runtime, so it is declared first and destroyed last.
    // All three exist before the constructor's body creates objects.
    engine::Runtime runtime;
    engine::Runtime::Scope scope{runtime};
    engine::UiDriver ui{runtime};
    engine::Canvas* canvas = nullptr;
    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;
    MultiTouchScrollRect* multiTouch = nullptr;
    PinchScaler* scaler = nullptr;
};

TEST_F(PinchScalerTest, PinchingIsClampedOrElasticAtTheLimits) {
    SetDevice(engine::DeviceType::Handheld);
    // Factor 6 asks for zoom 6, which is 3 over the maximum of 3. The resisted zoom is then 3 +
    // sin(0.3) * 2, about 3.59.
    const float elastic = 3.0f + std::sin(3.0f * 0.1f) * 2.0f;
    struct Case {
        PinchScaler::ZoomType type;
        float factor;
        float held;    // the zoom while the fingers are down
        float lifted;  // after they lift
    };
    // The 5 in the elastic case of factor 100 is the maximum plus the full 2 of give. A plain sine
    // would fail there: 97 over gives sin(9.7), about -0.27, and a zoom below 3. So the resistance
    // has to stay at its peak once reached.
    const Case cases[] = {{PinchScaler::ZoomType::Clamped, 2, 2, 2},
                          {PinchScaler::ZoomType::Clamped, 6, 3, 3},
                          {PinchScaler::ZoomType::Elastic, 6, elastic, 3},
                          {PinchScaler::ZoomType::Elastic, 100, 5, 3},  // never more than the elastic limit over
                          {PinchScaler::ZoomType::Clamped, 0.5f, 1, 1}};
    for (const Case& c : cases) {
        scaler->zoomType = c.type;
        // Each case starts again from zoom 1, so its factor is also the zoom asked for.
        scaler->SetZoom(1, 0);
        ui.Frame();
        Pinch(100, c.factor);
        EXPECT_NEAR(scaler->Zoom(), c.held, 1e-4f) << c.factor;
        // In the zoom mode used here the zoom is carried by the content's scale; ZoomMode::Size,
        // tried further down, changes its size instead.
        EXPECT_NEAR(content->GetTransform()->LocalScale().x, c.held, 1e-4f);
        LiftAll();
        // The return to the limit takes time, hence the run of frames and the wider tolerance
        // after it.
        ui.Frame(60);
        EXPECT_NEAR(scaler->Zoom(), c.lifted, 1e-3f) << "springs back to the limit";
    }
}

TEST_F(PinchScalerTest, FingersAreFollowedByIdAndACancelledTouchEndsThePinch) {
    SetDevice(engine::DeviceType::Handheld);
    scaler->zoomType = PinchScaler::ZoomType::Elastic;
    // Both fingers start at one point: nothing to divide by until they part.
    ui.input->TouchBegin(0, {400, 300});
    ui.input->TouchBegin(1, {400, 300});
    ui.Frame();
    // Dividing by a distance of zero would give infinity or NaN, which this catches before the
    // exact comparison.
    EXPECT_TRUE(std::isfinite(scaler->Zoom()));
    EXPECT_EQ(scaler->Zoom(), 1.0f);
    // Now 100 apart, which becomes the distance to measure from, so the zoom is still 1. The next
    // move makes it 200 and the zoom 2.
    ui.input->TouchMove(0, {350, 300});
    ui.input->TouchMove(1, {450, 300});
    ui.Frame();
    ui.input->TouchMove(0, {300, 300});
    ui.input->TouchMove(1, {500, 300});
    ui.Frame();
    EXPECT_NEAR(scaler->Zoom(), 2.0f, 1e-4f) << "from where they parted";

    // A third finger joins; the first lifts: the pinch goes on with a new pair, without a jump.
    ui.input->TouchBegin(2, {500, 400});
    ui.Frame();
    // Fingers 1 and 2 remain, at (500, 300) and (500, 400). Their distance of 100 must become the
    // new base for the current zoom of 2; measured against the old pair it would make the zoom
    // jump.
    ui.input->TouchEnd(0);
    ui.Frame();
    EXPECT_NEAR(scaler->Zoom(), 2.0f, 1e-4f);
    // The pair goes from 100 to 200 apart, so the zoom asked for is 2 * 2 = 4. That is 1 over the
    // maximum and gets resisted, to about 3.2 by the formula of the first test.
    ui.input->TouchMove(2, {500, 500});
    ui.Frame();
    EXPECT_NEAR(scaler->Zoom(), scaler->Elastic(4.0f), 1e-4f) << "twice as far apart as the new pair began";

    ui.input->TouchCancel(2);
    ui.Frame(60);
    EXPECT_FALSE(scaler->IsPinching()) << "a cancelled finger ends the pinch";
    EXPECT_NEAR(scaler->Zoom(), 3.0f, 1e-3f);
    // Finger 1 stayed down through the cancel: one finger alone neither keeps the pinch going nor
    // holds the zoom above its limit.
    ui.input->TouchEnd(1);
    ui.Frame();
}

TEST_F(PinchScalerTest, TheWheelZoomsAboutTheMouse) {
    ui.MoveTo({500, 350});
    const Vec2 under = Fraction({500, 350});
    ui.input->Scroll({0, 1});
    ui.Frame();
    // The target changes at once, while Zoom() eases towards it over the following frames.
    EXPECT_EQ(scaler->TargetZoom(), 1.5f);
    ui.Frame(60);
    EXPECT_NEAR(scaler->Zoom(), 1.5f, 1e-3f);
    const Vec2 after = OnScreen(under);
    EXPECT_NEAR(after.x, 500.0f, 0.01f) << "the point under the mouse stays under it";
    EXPECT_NEAR(after.y, 350.0f, 0.01f);
    ui.input->Scroll({0, 10});
    ui.Frame();
    EXPECT_EQ(scaler->TargetZoom(), 3.0f) << "clamped";
    // The target is at its maximum, so a notch back would lower it if the view still took the
    // wheel here.
    ui.MoveTo({50, 50});
    ui.input->Scroll({0, -1});
    ui.Frame();
    EXPECT_EQ(scaler->TargetZoom(), 3.0f) << "outside the view the wheel does nothing";
}

TEST_F(PinchScalerTest, DoubleTapsZoomInAtTheTapAndBackOut) {
    ui.Frame();
    const Vec2 under = Fraction({450, 300});
    ui.ClickAt({450, 300});
    ui.ClickAt({450, 300});
    ui.Frame(60);
    EXPECT_NEAR(scaler->Zoom(), 3.0f, 1e-3f);
    const Vec2 tapped = OnScreen(under);
    EXPECT_NEAR(tapped.x, 450.0f, 0.01f);

    // A double tap while zoomed in goes back to 1. It is made away from the middle to show that
    // the content is centred again wherever the tap falls.
    ui.ClickAt({300, 200});
    ui.ClickAt({300, 200});
    ui.Frame(60);
    EXPECT_NEAR(scaler->Zoom(), 1.0f, 1e-3f);
    EXPECT_NEAR(engine::ScreenCenter(*content).x, 400.0f, 0.05f) << "back in the middle of the view";
    EXPECT_NEAR(engine::ScreenCenter(*content).y, 300.0f, 0.05f);

    ui.ClickAt({450, 300});
    // Thirty frames separate the taps. Counted as a pair they would zoom in to 3, as at the start
    // of this test.
    ui.Frame(30);
    ui.ClickAt({450, 300});
    ui.Frame(30);
    EXPECT_NEAR(scaler->Zoom(), 1.0f, 1e-3f) << "taps too far apart in time";
}

TEST_F(PinchScalerTest, ButtonsAndSliderFollowTheZoom) {
    auto* in = engine::CreateUiObject("in", canvas->GetTransform())->GetGameObject()->AddComponent<engine::Button>();
    auto* slider = engine::CreateUiObject("slider", canvas->GetTransform())->GetGameObject()->AddComponent<engine::Slider>();
    scaler->zoomInButton = in;
    scaler->zoomSlider = slider;
    ui.Frame();
    in->Press();
    ui.Frame(60);
    EXPECT_NEAR(scaler->Zoom(), 1.5f, 1e-3f);
    // The slider shows the place between the limits, not the zoom itself: (1.5 - 1) / (3 - 1) =
    // 0.25.
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-3f);
    scaler->zoomMode = PinchScaler::ZoomMode::Size;
    scaler->SetZoom(2, 0);
    ui.Frame();
    // 400 * 2 on each side: the size is compared exactly, since this mode changes it directly.
    EXPECT_EQ(content->Size(), Vec2(800, 800));
}

TEST_F(PinchScalerTest, SeveralFingersPanTogetherUntilOneLifts) {
    SetDevice(engine::DeviceType::Handheld);
    // With the scaler off, whatever moves the content is the scroll view's own doing.
    scaler->SetEnabled(false);
    const auto position = [&] { return content->AnchoredPosition(); };
    ui.input->TouchBegin(0, {380, 300});
    ui.input->TouchBegin(1, {420, 300});
    ui.Frame();
    EXPECT_EQ(multiTouch->GestureTouches(), 2);
    // The fingers stay 40 apart and move right in steps, a pan with no pinch in it. Only the
    // direction is checked afterwards, not the distance.
    for (float x : {20.f, 40.f, 60.f}) {
        ui.input->TouchMove(0, {380 + x, 300});
        ui.input->TouchMove(1, {420 + x, 300});
        ui.Frame();
    }
    const Vec2 panned = position();
    EXPECT_GT(panned.x, 0.0f);
    ui.input->TouchEnd(1);
    ui.Frame();
    // A jump from 440 to 600, large enough to show if the remaining finger still dragged the
    // content.
    ui.input->TouchMove(0, {600, 300});
    ui.Frame();
    EXPECT_EQ(position(), panned) << "one finger of two lifted: the pan stops";
    ui.input->TouchEnd(0);
    ui.Frame();
    EXPECT_EQ(multiTouch->GestureTouches(), 0);
    // The count had to fall to 0 first. This finger has a new id and moves left, so a pan that
    // works again lowers x.
    ui.input->TouchBegin(3, {400, 300});
    ui.Frame();
    for (float x : {20.f, 40.f}) {
        ui.input->TouchMove(3, {400 - x, 300});
        ui.Frame();
    }
    EXPECT_LT(position().x, panned.x) << "a new gesture pans again";
}

}  // namespace
}  // namespace vexmold
