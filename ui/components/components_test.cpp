// The small interface components that carry logic, frame by frame on an 800 x 600 screen.
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/ui_driver.h"
#include "engine/text/localization.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "ui/components/info_texts.h"
#include "ui/components/layout_matchers.h"
#include "ui/components/object_activators.h"
#include "ui/components/option_selector.h"
#include "ui/components/screen_fader.h"
#include "ui/components/scroll_value_picker.h"
#include "ui/components/text_only_notification_ui.h"
#include "ui/components/ui_raycast_click_filter.h"
#include "ui/panels/paged_scroller.h"

namespace vexmold {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// The runtime comes first, then the scope that makes it current, then the driver that uses it. The
// constructor body runs after all of them, so the canvas and the event system are created in this
// runtime.
class ComponentsTest : public ::testing::Test {
public:
    ComponentsTest() {
        canvas = engine::CreateOverlayCanvas("canvas");
        engine::CreateEventSystem();
    }
    engine::RectTransform* Element(const std::string& name, const Vec2& size, engine::Transform* parent = nullptr) {
        // Without a parent the element goes straight onto the canvas, where later elements lie
        // over earlier ones.
        engine::RectTransform* rect = engine::CreateUiObject(name, parent ? parent : canvas->GetTransform());
        rect->SetSizeDelta(size);
        return rect;
    }

    engine::Runtime runtime;
    engine::Runtime::Scope scope{runtime};
    engine::UiDriver ui{runtime};
    engine::Canvas* canvas = nullptr;
};

// The values match the positions of the options below, so Medium picks index 1.
enum class Quality { Low, Medium, High };

// One list records all callbacks in order: "-name" for the option left, "+name" for the option
// entered, then the new index. Comparing whole lists checks the order as well as the content.
TEST_F(ComponentsTest, OptionSelectorWrapsAndTellsWhichOptionWasLeft) {
    auto* label = Element("label", {100, 30})->GetGameObject()->AddComponent<engine::Text>();
    auto* selector = label->GetGameObject()->AddComponent<OptionSelector>();
    selector->selectedOptionText = label;
    std::vector<std::string> events;
    for (const char* name : {"low", "medium", "high"}) {
        OptionSelector::Option option;
        option.Id = std::string("quality.") + name;
        option.Fallback = name;
        // The name is captured by value because the loop variable is gone when the listener runs;
        // the literal it points to lives on.
        option.OnSelected.AddListener([&events, name] { events.push_back(std::string("+") + name); });
        option.OnDeselected.AddListener([&events, name] { events.push_back(std::string("-") + name); });
        selector->options.push_back(std::move(option));
    }
    selector->onSelected.AddListener([&](int i) { events.push_back(std::to_string(i)); });
    // The options have to be filled in before this first frame, which selects the start option.
    ui.Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"+low", "0"})) << "start option -1 is the first, with no deselection";
    EXPECT_EQ(label->GetText(), "low") << "no table entry: the fallback";

    struct Step {
        bool next;
        std::vector<std::string> expected;
    };
    // The steps build on each other and start from index 0, so the selection goes 1, 2, 0 and back
    // to 2.
    const Step steps[] = {{true, {"-low", "+medium", "1"}},
                          {true, {"-medium", "+high", "2"}},
                          {true, {"-high", "+low", "0"}},  // wraps from the last
                          {false, {"-low", "+high", "2"}}};  // and back from the first
    for (const Step& step : steps) {
        events.clear();
        if (step.next) {
            selector->Next();
        } else {
            selector->Previous();
        }
        EXPECT_EQ(events, step.expected);
    }
    events.clear();
    // The silent selection still moves the index: the next change reports "-medium" as the option
    // left.
    selector->SelectOption(Quality::Medium, false);
    EXPECT_TRUE(events.empty()) << "without notifying";
    EXPECT_EQ(label->GetText(), "medium");
    // Three options make 2 the highest index, so 99 lands on "high".
    selector->SelectOption(99);
    EXPECT_EQ(selector->SelectedIndex(), 2) << "clamped";
    EXPECT_EQ(events, (std::vector<std::string>{"-medium", "+high", "2"}));

    events.clear();
    // Option 2 is the selected one. Its changed fallback reaches the label through the language
    // change, which must not count as a new selection.
    selector->options[2].Fallback = "HIGH";
    runtime.Get<engine::Localization>().SetLanguage("fr");
    EXPECT_EQ(label->GetText(), "HIGH") << "a new language shows the text again";
    EXPECT_TRUE(events.empty());
}

// With an empty list there is no index to clamp or wrap to, so the selection stays at -1 and no
// listener runs.
TEST_F(ComponentsTest, OptionSelectorWithoutOptionsDoesNothing) {
    auto* selector = Element("label", {100, 30})->GetGameObject()->AddComponent<OptionSelector>();
    int selected = 0;
    selector->onSelected.AddListener([&](int) { ++selected; });
    ui.Frame();
    selector->SelectOption(2);
    selector->Next();
    selector->Previous();
    EXPECT_EQ(selector->SelectedIndex(), -1);
    EXPECT_EQ(selected, 0);
}

TEST_F(ComponentsTest, ScreenFaderFadesToBlackAndBackAcrossScenes) {
    int faded = 0;
    ScreenFader::Fade(runtime, true, 0.5f, [&] { ++faded; });
    // The test never creates a fader itself; the call to Fade has to provide one.
    ScreenFader* fader = ScreenFader::Instance(runtime);
    ASSERT_NE(fader, nullptr);
    EXPECT_EQ(fader->GetGameObject()->Name(), ScreenFader::kObjectName);
    EXPECT_EQ(fader->GetComponent<engine::Canvas>()->SortingOrder(), ScreenFader::kSortingOrder);
    EXPECT_EQ(fader->Group()->Alpha(), 0.0f);
    // Fifteen frames fall inside the half second, so only a value between the ends is checked.
    // Thirty more go past the end, where the value must be exactly 1 and the callback must have
    // run once.
    ui.Frame(15);
    EXPECT_GT(fader->Group()->Alpha(), 0.0f);
    EXPECT_LT(fader->Group()->Alpha(), 1.0f);
    ui.Frame(30);
    EXPECT_EQ(fader->Group()->Alpha(), 1.0f);
    EXPECT_EQ(faded, 1);

    runtime.Scenes().Register("next", [](engine::Scene&) {});
    runtime.Scenes().LoadScene("next");
    ui.Frame();
    // Comparing the pointer shows that the same fader survived and was not replaced by a new one.
    EXPECT_EQ(ScreenFader::Instance(runtime), fader) << "kept across scene loads";

    // Recording the alpha inside the action proves two things at once: a single entry means it ran
    // once, and the value 1 means the screen was fully black at that moment.
    std::vector<float> alphaAtAction;
    ScreenFader::FadeThrough(runtime, 0.2f, [&] { alphaAtAction.push_back(fader->Group()->Alpha()); });
    ui.Frame(60);
    EXPECT_EQ(alphaAtAction, std::vector<float>{1.0f});
    EXPECT_EQ(fader->Group()->Alpha(), 0.0f);
    EXPECT_FALSE(fader->Group()->BlocksRaycasts()) << "a clear screen takes no presses";
}

TEST_F(ComponentsTest, CellSizeCalculatorFillsTheWidthWithColumns) {
    engine::RectTransform* rect = Element("grid", {500, 300});
    auto* grid = rect->GetGameObject()->AddComponent<engine::GridLayoutGroup>();
    grid->spacing = {10, 10};
    grid->padding.left = 5;
    grid->padding.right = 15;
    auto* calculator = rect->GetGameObject()->AddComponent<CellSizeCalculator>();
    calculator->numberOfColumns = 3;
    calculator->aspectRatio = 2;
    ui.Frame();
    // The padding takes 5 + 15 and the two gaps between three columns take 20, so 500 leaves 460
    // to share: 153.3 each. The aspect ratio is width over height, so the height is half of that,
    // 76.7.
    EXPECT_NEAR(grid->cellSize.x, 460.0f / 3.0f, 1e-3f);
    EXPECT_NEAR(grid->cellSize.y, 230.0f / 3.0f, 1e-3f);
    rect->SetSizeDelta({260, 300});
    ui.Frame();
    // The same sum for the new width: 260 - 20 - 20 = 220 over three columns.
    EXPECT_NEAR(grid->cellSize.x, 220.0f / 3.0f, 1e-3f) << "follows a change of width";
    calculator->numberOfColumns = 0;
    // The width changes as well, so the calculator has a reason to work again; with zero columns
    // it must keep the last size and not divide by zero.
    rect->SetSizeDelta({900, 300});
    ui.Frame();
    EXPECT_NEAR(grid->cellSize.x, 220.0f / 3.0f, 1e-3f) << "no columns: kept";
}

TEST_F(ComponentsTest, SafeAreaSizerFillsTheStripOnItsPivotsSide) {
    // Position 40, 20 and size 700 x 560 leave margins of 40 on the left and 60 on the right of
    // the 800 wide screen, and 20 both above and below.
    engine::ScreenSafeArea::Of(runtime).SetArea({40, 20, 700, 560});
    engine::RectTransform* area = engine::CreateStretchedUiObject("safe", canvas->GetTransform());
    area->GetGameObject()->AddComponent<engine::SafeArea>();
    struct Case {
        Vec2 pivot;
        Vec2 size;
    };
    // A pivot on one edge makes the strip reach away from the safe area on the opposite side: x =
    // 1 fills the left margin, x = 0 the right one. The other dimension keeps its 50. A centred
    // pivot names no side and takes the whole screen.
    const Case cases[] = {{{1, 0.5f}, {40, 50}},   // left of the area
                          {{0, 0.5f}, {60, 50}},   // right of it
                          {{0.5f, 1}, {50, 20}},   // below it
                          {{0.5f, 0}, {50, 20}},   // above it
                          {{0.5f, 0.5f}, {800, 600}}};
    for (const Case& c : cases) {
        engine::RectTransform* strip = Element("strip", {50, 50}, area->GetTransform());
        // The pivot is set before the sizer is added, as it decides which margin the sizer fills.
        strip->SetPivot(c.pivot);
        strip->GetGameObject()->AddComponent<SafeAreaSizer>();
        ui.Frame(2);
        EXPECT_NEAR(strip->Size().x, c.size.x, 1e-3f) << c.pivot.x << "," << c.pivot.y;
        EXPECT_NEAR(strip->Size().y, c.size.y, 1e-3f) << c.pivot.x << "," << c.pivot.y;
        // Removed at once so that each case has a single strip under the safe area.
        runtime.DestroyImmediate(strip->GetGameObject());
    }
}

TEST_F(ComponentsTest, ClickFilterLetsPressesThroughItsHoleAndReportsClicks) {
    engine::RectTransform* below = Element("below", {100, 100});
    below->GetTransform()->SetPosition({200, 300, 0});
    below->GetGameObject()->AddComponent<engine::Image>();
    int belowClicks = 0;
    below->GetGameObject()->AddComponent<engine::Button>()->onClick.AddListener([&] { ++belowClicks; });
    // Created after the button and stretched over the canvas, so it lies on top and would take
    // every press without the filter.
    engine::RectTransform* cover = engine::CreateStretchedUiObject("cover", canvas->GetTransform());
    cover->GetGameObject()->AddComponent<engine::Image>();
    auto* filter = cover->GetGameObject()->AddComponent<UIRaycastClickFilter>();
    // The hole has no image, so it only marks an area and takes no presses itself. It spans 150 to
    // 450 across and the button 150 to 250, so x = 400 is in the hole but beside the button, and x
    // = 700 is outside both.
    engine::RectTransform* hole = Element("hole", {300, 300});
    hole->GetTransform()->SetPosition({300, 300, 0});
    filter->rect = hole;
    int clicks = 0;
    filter->onClicked.AddListener([&] { ++clicks; });
    struct Case {
        bool invert;
        Vec2 at;
        int clicked;
        int belowClicked;
    };
    // The filter reports a click only when the press passes through and meets nothing else below.
    // Inverting swaps the open and the covered area, so 700 becomes the open point and 400 the
    // blocked one.
    const Case cases[] = {
        {false, {400, 300}, 1, 0},  // through the hole onto nothing
        {false, {200, 300}, 0, 1},  // through the hole onto the button below
        {false, {700, 300}, 0, 0},  // onto the cover itself
        {true, {700, 300}, 1, 0},
        {true, {400, 300}, 0, 0},
    };
    for (const Case& c : cases) {
        clicks = belowClicks = 0;
        filter->invertFilter = c.invert;
        ui.ClickAt(c.at);
        EXPECT_EQ(clicks, c.clicked) << c.invert << " " << c.at.x;
        EXPECT_EQ(belowClicks, c.belowClicked) << c.at.x;
    }
}

TEST_F(ComponentsTest, LinkedObjectFollowsItsTargetBothWays) {
    GameObject* target = GameObject::Create("target");
    GameObject* linked = GameObject::Create("linked");
    linked->AddComponent<LinkedObject>()->target = target;
    ui.Frame();
    // Switching the target off also switches off the linked object, which then gets no updates of
    // its own. Its return therefore has to be triggered from outside it, and the next lines check
    // that.
    target->SetActive(false);
    ui.Frame();
    EXPECT_FALSE(linked->ActiveSelf());
    target->SetActive(true);
    ui.Frame();
    EXPECT_TRUE(linked->ActiveSelf()) << "comes back although its own updates stopped";
    // A destroyed target must not take the linked object with it; it keeps the state it last had.
    runtime.DestroyImmediate(target);
    ui.Frame();
    EXPECT_TRUE(linked->ActiveSelf());
}

TEST_F(ComponentsTest, PlatformSpecificActivatorKeepsOnlyItsDevice) {
    struct Case {
        engine::DeviceType device;
        engine::DeviceType target;
        bool active;
    };
    for (const Case& c : {Case{engine::DeviceType::Desktop, engine::DeviceType::Desktop, true},
                          Case{engine::DeviceType::Desktop, engine::DeviceType::Handheld, false},
                          Case{engine::DeviceType::Handheld, engine::DeviceType::Handheld, true}}) {
        runtime.Get<engine::SystemInfo>().SetDeviceType(c.device);
        GameObject* object = GameObject::Create("platform");
        // Kept inactive while the component is added and configured, so that activation sees the
        // chosen platform and not the default. No frame is run, so the decision must come with the
        // activation itself.
        object->SetActive(false);
        object->AddComponent<PlatformSpecificActivator>()->targetPlatform = c.target;
        object->SetActive(true);
        EXPECT_EQ(object->ActiveSelf(), c.active);
    }
}

TEST_F(ComponentsTest, TextsShowTheVersionAndTheYear) {
    runtime.Get<ApplicationVersion>().text = "1.2.3";
    GameObject* object = GameObject::Create("version");
    // Inactive for the same reason: the template has to be in the text before the version
    // component wakes and fills it in.
    object->SetActive(false);
    // The placeholder appears twice to show that every occurrence is replaced.
    object->AddComponent<engine::Text>()->SetText("v{version} ({version})");
    object->AddComponent<VersionText>();
    object->SetActive(true);
    EXPECT_EQ(object->GetComponent<engine::Text>()->GetText(), "v1.2.3 (1.2.3)");

    auto* year = GameObject::Create("year")->AddComponent<CurrentYearText>();
    year->text = year->GetGameObject()->AddComponent<engine::Text>();
    ui.Frame();
    EXPECT_EQ(year->text->GetText(), std::to_string(CurrentYearText::CurrentYear()));
    // The comparison above uses the same function on both sides, so this lower bound catches a
    // year that is wrong in both.
    EXPECT_GE(CurrentYearText::CurrentYear(), 2024);
}

TEST_F(ComponentsTest, ScrollValuePickerPicksByIdThroughItsScroller) {
    engine::RectTransform* view = Element("view", {200, 100});
    view->GetGameObject()->AddComponent<engine::Image>();
    auto* scroll = view->GetGameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetContent(engine::CreateUiObject("content", view->GetTransform()));
    auto* scroller = view->GetGameObject()->AddComponent<PagedScroller>();
    auto* picker = view->GetGameObject()->AddComponent<ScrollValuePicker>();
    picker->scrollSnap = scroller;
    // Builds one panel per option. The picker item needs its text linked here, because that is
    // where the option's label is shown.
    picker->panelPrefab = {"option", [](GameObject& root) {
                               root.AddComponent<engine::RectTransform>();
                               auto* item = root.AddComponent<ScrollValuePickerItem>();
                               item->text = root.AddComponent<engine::Text>();
                           }};
    ui.Frame();
    // The checks follow without another frame, so adding an option must create its panel at once.
    // The first option is selected although nothing chose it.
    for (const char* id : {"a", "b", "c"}) picker->AddOption(id, std::string("Option ") + id);
    EXPECT_EQ(scroller->NumberOfPanels(), 3);
    EXPECT_EQ(picker->SelectedId(), "a");
    EXPECT_TRUE(picker->GoToOption("c"));
    EXPECT_EQ(picker->SelectedId(), "c");
    EXPECT_EQ(scroller->Panels()[2]->GetComponent<engine::Text>()->GetText(), "Option c");
    // Opened just before the failing call, so the count covers that call alone. An unknown id must
    // give false and exactly one error.
    engine::LogCapture log;
    EXPECT_FALSE(picker->GoToOption("zzz"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(ComponentsTest, MatchersCopyWhatTheyFollow) {
    auto* source = Element("source", {10, 10})->GetGameObject()->AddComponent<engine::Image>();
    auto* target = Element("target", {10, 10})->GetGameObject()->AddComponent<engine::Image>();
    auto* colour = target->GetGameObject()->AddComponent<ColourMatcher>();
    colour->source = source;
    colour->target = target;
    // Source and copy start with different sizes, 120 x 80 and 10 x 10, so a matcher that did
    // nothing would fail the check.
    engine::RectTransform* copied = Element("copied", {120, 80});
    copied->GetTransform()->SetPosition({100, 200, 0});
    engine::RectTransform* copy = Element("copy", {10, 10});
    copy->GetGameObject()->AddComponent<RectMatcher>()->copied = copied;
    GameObject* button = GameObject::Create("button");
    GameObject* icon = GameObject::Create("icon");
    button->AddComponent<LinkPressButton>()->linked = icon->GetTransform();
    // Two new images could share a default colour, so a distinct one is set to make the comparison
    // mean something.
    source->SetColor(engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
    // The setter scales the button and the link passes that on, so the icon's 1.25 on all three
    // axes needs both components to work.
    button->AddComponent<UniformScaleSetter>()->SetScale(1.25f);
    ui.Frame();
    EXPECT_EQ(target->GetColor(), source->GetColor());
    EXPECT_EQ(copy->Size(), Vec2(120, 80));
    EXPECT_EQ(copy->GetTransform()->Position(), Vec3(100, 200, 0));
    EXPECT_EQ(icon->GetTransform()->LocalScale(), Vec3(1.25f));
}

TEST_F(ComponentsTest, NotificationsPersistenceAndTheCursor) {
    engine::RectTransform* box = Element("notice", {200, 100});
    auto* notice = box->GetGameObject()->AddComponent<TextOnlyNotificationUI>();
    notice->messageText = box->GetGameObject()->AddComponent<engine::Text>();
    engine::RectTransform* close = Element("close", {40, 40}, box->GetTransform());
    close->GetGameObject()->AddComponent<engine::Image>();
    notice->closeButton = close->GetGameObject()->AddComponent<engine::Button>();
    int closed = 0;
    notice->Setup("Saved", [&] { ++closed; });
    EXPECT_EQ(notice->messageText->GetText(), "Saved");
    ui.Click(*close);
    EXPECT_EQ(closed, 1);
    // The reference turns false once the object is gone, whereas the raw box and notice pointers
    // must not be used after the frame that removes it.
    engine::Ref<GameObject> boxRef(box->GetGameObject());
    notice->Destroy();
    ui.Frame();
    EXPECT_FALSE(boxRef);

    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("kept", parent->GetTransform());
    child->AddComponent<PersistAcrossScenes>();
    // The object has to leave its parent to live in the persistent scene, or it would still belong
    // to the parent's hierarchy. Both checks run without a frame, so the move happens as the
    // component is added.
    EXPECT_EQ(child->GetTransform()->Parent(), nullptr);
    EXPECT_EQ(child->GetScene(), &runtime.Scenes().PersistentScene());

    auto* follower = Element("cursor", {10, 10})->GetGameObject()->AddComponent<CursorFollower>();
    ui.MoveTo({123, 456});
    // On this overlay canvas a position equals screen pixels, so the pointer's coordinates can be
    // compared directly once the depth is dropped.
    EXPECT_EQ(Vec2(follower->GetTransform()->Position()), Vec2(123, 456));
}

}  // namespace
}  // namespace vexmold
