// Widgets driven as a user drives them: pointer and keys through the scripted input.
#include <gtest/gtest.h>

#include <fstream>
#include <variant>

#include "engine/testing/temporary_folder.h"
#include "engine/testing/ui_driver.h"
#include "engine/text/localization.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/localized_label.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "engine/view/sprite.h"
#include "engine/view/texture.h"

namespace engine {
namespace {

// A runtime with one overlay canvas and one event system, driven by a scripted pointer and
// keyboard. The tests place elements in screen units, so the coordinates they click can be worked
// out from the centres and sizes given.
class WidgetsTest : public ::testing::Test {
protected:
    WidgetsTest() {
        // The members below are initialised before this body runs, so the runtime is already
        // current when the creators without a host look for it.
        canvas = CreateOverlayCanvas("canvas");
        system = CreateEventSystem();
    }
    // An element with an image, `size` big, centred at `center`.
    RectTransform* Element(const std::string& name, const Vec2& center, const Vec2& size = {100, 40},
                           Transform* parent = nullptr) {
        // A null parent here means the fixture's canvas, not a new root as it does in
        // CreateUiObject.
        RectTransform* rect = CreateUiObject(name, parent ? parent : canvas->GetTransform());
        rect->SetSizeDelta(size);
        // This is a world position, and on an overlay canvas world space is the screen, so
        // `center` means the same for an element nested in another.
        rect->GetTransform()->SetPosition(Vec3(center, 0.0f));
        rect->GetGameObject()->AddComponent<Image>();
        return rect;
    }
    template <class T>
    T* Widget(const std::string& name, const Vec2& center, const Vec2& size = {100, 40}) {
        // The image is already on the object when T is added, and the tests read TargetGraphic()
        // without assigning one themselves.
        return Element(name, center, size)->GetGameObject()->AddComponent<T>();
    }

    Runtime runtime;
    // Must follow `runtime`, which it makes current, and is destroyed before it.
    Runtime::Scope scope{runtime};
    UiDriver ui{runtime};
    Canvas* canvas = nullptr;
    EventSystem* system = nullptr;
};

// The button's own switch and its group's must both be on for a click to count, and Press() from
// code obeys them just as the pointer does.
TEST_F(WidgetsTest, ButtonsClickOnlyWhenInteractable) {
    auto* button = Widget<Button>("button", {200, 200});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    auto* group = button->GetGameObject()->AddComponent<CanvasGroup>();
    struct Case {
        const char* what;
        bool interactable, groupInteractable;
        int clicks;
    };
    const Case cases[] = {{"interactable", true, true, 1},
                          {"switched off", false, true, 0},
                          {"group switched off", true, false, 0}};
    for (const Case& c : cases) {
        // The listener lives across the cases, so the count starts again for each.
        clicks = 0;
        button->SetInteractable(c.interactable);
        group->SetInteractable(c.groupInteractable);
        ui.Click(*button->GetComponent<RectTransform>());
        EXPECT_EQ(clicks, c.clicks) << c.what;
        button->Press();
        // The pointer click and the press add up: 2 * 1 when both switches are on, 2 * 0
        // otherwise.
        EXPECT_EQ(clicks, 2 * c.clicks) << c.what << ", pressed from code";
    }
    button->SetInteractable(true);
    group->SetInteractable(true);
    // Pressing without releasing holds the state still long enough to read it and the tint that
    // goes with it.
    ui.PressAt({200, 200});
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Pressed);
    const Color pressed = button->TargetGraphic()->TintColor();
    EXPECT_EQ(pressed, button->Colors().pressedColor);
    ui.Release();
    // The release came over the button, so it stays the selected object once the pointer has left,
    // and shows Selected and not its normal state.
    ui.MoveTo({600, 500});
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Selected);
}

// No frame runs between a change and its check, so the tint has to follow within the call that
// changes the group.
TEST_F(WidgetsTest, AButtonShowsAtOnceWhenItsGroupStartsOrStopsTakingInput) {
    auto* button = Widget<Button>("button", {200, 200});
    // The button's parent is the canvas, so this group acts on the button from above.
    auto* parent = button->GetTransform()->Parent()->GetGameObject()->AddComponent<CanvasGroup>();
    parent->SetInteractable(false);
    EXPECT_EQ(button->TargetGraphic()->TintColor(), button->Colors().disabledColor);
    parent->SetInteractable(true);
    EXPECT_EQ(button->TargetGraphic()->TintColor(), button->Colors().normalColor);
    parent->SetInteractable(false);
    parent->SetIgnoreParentGroups(false);
    // The group above is still switched off. A group on the button itself that ignores its parents
    // cuts that influence, and the normal colour returns.
    auto* own = button->GetGameObject()->AddComponent<CanvasGroup>();
    own->SetIgnoreParentGroups(true);
    EXPECT_EQ(button->TargetGraphic()->TintColor(), button->Colors().normalColor);
}

TEST_F(WidgetsTest, TogglesInAGroupKeepOneOn) {
    auto* group = GameObject::Create("group")->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<int> changes(3, 0);
    for (int i = 0; i < 3; ++i) {
        // Centres at x = 100, 250 and 400 with a width of 100 leave gaps, so a click reaches one
        // toggle.
        Toggle* toggle =
            Widget<Toggle>("toggle" + std::to_string(i), {100.0f + 150.0f * static_cast<float>(i), 300});
        toggle->SetGroup(group);
        toggle->onValueChanged.AddListener([&changes, i](bool) { ++changes[static_cast<std::size_t>(i)]; });
        toggles.push_back(toggle);
    }
    ui.Click(*toggles[0]->GetComponent<RectTransform>());
    ui.Click(*toggles[2]->GetComponent<RectTransform>());
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[2]->IsOn());
    // Toggle 0 changed twice, on by its click and off when toggle 2 took over; toggle 1 was left
    // alone; toggle 2 changed once.
    EXPECT_EQ(changes, (std::vector<int>{2, 0, 1}));
    // Clicking the toggle that is on would leave the group with none, which it refuses until
    // switching off is allowed below.
    ui.Click(*toggles[2]->GetComponent<RectTransform>());
    EXPECT_TRUE(toggles[2]->IsOn()) << "the last one on stays on";
    group->SetAllowSwitchOff(true);
    ui.Click(*toggles[2]->GetComponent<RectTransform>());
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(WidgetsTest, SlidersFollowThePointerAlongTheTrack) {
    // A 200-unit track from x = 300 to 500 with a fill and a handle.
    auto* slider = Widget<Slider>("slider", {400, 300}, {200, 20});
    RectTransform* track = slider->GetComponent<RectTransform>();
    RectTransform* fill = CreateUiObject("fill", track->GetTransform());
    // With no size of its own, the fill gets its extent from its anchors, which the slider moves;
    // that is why AnchorMax is what the test reads.
    fill->SetSizeDelta(Vec2(0.0f));
    RectTransform* handle = Element("handle", {300, 300}, {20, 20}, track->GetTransform());
    handle->SetSizeDelta({20, 0});
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    slider->SetRange(0.0f, 10.0f);
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });

    // x = 350 is 50 units along the 200-unit track, a quarter of it, so the value is 2.5 in a
    // range of 0 to 10.
    ui.ClickAt({350, 300});
    EXPECT_FLOAT_EQ(slider->Value(), 2.5f);
    EXPECT_FLOAT_EQ(fill->AnchorMax().x, 0.25f);
    // The first click left the handle at x = 350. Dragging it to 450 puts it 150 of 200 units
    // along, which is 7.5; the 5 units of vertical drift do not count.
    ui.Drag(ScreenCenter(*handle), {450, 305});
    EXPECT_FLOAT_EQ(slider->Value(), 7.5f) << "the handle is grabbed where it is pressed";
    // The track ends at x = 500, so a pointer at 900 asks for more than the maximum.
    ui.Drag({450, 300}, {900, 300});
    EXPECT_FLOAT_EQ(slider->Value(), 10.0f) << "clamped at the end";
    // With whole numbers on, 3.4 becomes 3, and listeners receive the rounded value and not the
    // one passed in.
    slider->SetWholeNumbers(true);
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->Value(), 3.0f);
    EXPECT_FLOAT_EQ(values.back(), 3.0f);
}

TEST_F(WidgetsTest, InputFieldsTakeTypedTextWithinTheirLimit) {
    auto* field = Widget<InputField>("field", {400, 300}, {300, 40});
    RectTransform* labelRect = CreateStretchedUiObject("label", field->GetTransform());
    auto* label = labelRect->GetGameObject()->AddComponent<Text>();
    // The label covers the whole field, so it must let the pointer through for clicks to land on
    // the field.
    label->SetRaycastTarget(false);
    field->SetTextComponent(label);
    field->SetCharacterLimit(5);
    std::vector<std::string> submitted;
    std::vector<std::string> ended;
    field->onSubmit.AddListener([&](const std::string& t) { submitted.push_back(t); });
    field->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });

    // Nothing has been clicked yet, so these keys must not reach the field.
    ui.Type("ignored");
    EXPECT_EQ(field->GetText(), "") << "not focused";
    ui.Click(*field->GetComponent<RectTransform>());
    EXPECT_TRUE(field->IsFocused());
    // The accented letter takes two bytes in UTF-8. The limit counts characters, so what remains
    // is 5 characters in 6 bytes; a limit in bytes would have dropped the last letter.
    ui.Type("h\xC3\xA9llo world");
    EXPECT_EQ(field->GetText(), "h\xC3\xA9llo") << "cut at 5 characters";
    ui.TapKey(KeyCode::Backspace);
    EXPECT_EQ(field->GetText(), "h\xC3\xA9ll");
    EXPECT_EQ(label->GetText(), "h\xC3\xA9ll");
    // Return raises both events with the same text, submit and end of edit, and gives up the
    // focus.
    ui.TapKey(KeyCode::Return);
    EXPECT_EQ(submitted, std::vector<std::string>{"h\xC3\xA9ll"});
    EXPECT_EQ(ended, std::vector<std::string>{"h\xC3\xA9ll"});
    EXPECT_FALSE(field->IsFocused());

    field->SetContentType(InputContentType::Pin);
    field->SetText("");
    // Return ended the previous edit, so the field needs activating again, this time from code and
    // not by a click.
    field->ActivateInputField();
    // A Pin field drops the letter and keeps the digits. The field still holds the real text,
    // while its label shows one star for each character.
    ui.Type("12a3");
    EXPECT_EQ(field->GetText(), "123");
    EXPECT_EQ(label->GetText(), "***");
    // The field covers x from 250 to 550 and y from 280 to 320, so this click falls outside it and
    // takes the selection away.
    ui.ClickAt({50, 50});
    EXPECT_EQ(ended.back(), "123") << "losing the selection ends the edit";
}

// `text` is what the field already holds and `c` the character about to be added, so one character
// may pass or fail depending on what stands before it.
TEST(InputFieldContentTest, ContentTypesAcceptTheirCharacters) {
    struct Case {
        InputContentType type;
        const char* text;
        char32_t c;
        bool accepted;
    };
    // The pairs show rules that depend on position: a minus may only open an integer, a decimal
    // takes one point, an address one @, and a name neither starts with a space nor has two in a
    // row.
    const Case cases[] = {
        {InputContentType::Standard, "", U'\u00e9', true},
        {InputContentType::Standard, "", U'\t', false},
        {InputContentType::IntegerNumber, "", '-', true},
        {InputContentType::IntegerNumber, "1", '-', false},
        {InputContentType::IntegerNumber, "1", '.', false},
        {InputContentType::DecimalNumber, "1", '.', true},
        {InputContentType::DecimalNumber, "1.5", '.', false},
        {InputContentType::Alphanumeric, "", '_', false},
        {InputContentType::Name, "", ' ', false},
        {InputContentType::Name, "Ann", ' ', true},
        {InputContentType::Name, "Ann ", ' ', false},
        {InputContentType::EmailAddress, "a", '@', true},
        {InputContentType::EmailAddress, "a@b", '@', false},
        {InputContentType::Pin, "", '-', false},
    };
    for (const Case& c : cases) {
        // The character is printed as a number because C++20 deletes the stream operator for
        // char32_t on narrow streams.
        EXPECT_EQ(InputField::Accepts(c.type, c.text, c.c), c.accepted)
            << static_cast<int>(c.type) << " '" << c.text << "' + " << static_cast<std::uint32_t>(c.c);
    }
}

TEST_F(WidgetsTest, DropdownsOpenAListAndChooseARow) {
    auto* dropdown = Widget<Dropdown>("dropdown", {400, 400}, {200, 30});
    RectTransform* captionRect = CreateStretchedUiObject("caption", dropdown->GetTransform());
    auto* caption = captionRect->GetGameObject()->AddComponent<Text>();
    // The caption lies over the dropdown and would otherwise catch the click meant to open it.
    caption->SetRaycastTarget(false);
    dropdown->SetCaptionText(caption);
    dropdown->AddOptions({"Low", "Medium", "High"});
    // -1 is no row's index, so it would show that the event never fired.
    int chosen = -1;
    dropdown->onValueChanged.AddListener([&](int v) { chosen = v; });
    // The first option is the value from the start, so the caption shows it before anything is
    // chosen.
    EXPECT_EQ(caption->GetText(), "Low");

    ui.Click(*dropdown->GetComponent<RectTransform>());
    ASSERT_TRUE(dropdown->IsExpanded());
    // An assertion that stops the test, since the lines below index row 2.
    ASSERT_EQ(dropdown->Items().size(), 3u);
    // The dropdown is 30 high and centred at y = 400, so its lower edge is at 385. Rows of the
    // same height hang from there: two full rows and half of the third put the centre of row 2 at
    // 385 - 60 - 15 = 310.
    EXPECT_NEAR(ScreenCenter(*dropdown->Items()[2]->GetComponent<RectTransform>()).y, 400 - 15 - 2 * 30 - 15,
                1e-3f)
        << "rows hang below the dropdown";
    ui.Click(*dropdown->Items()[2]->GetComponent<RectTransform>());
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(caption->GetText(), "High");

    // Opens the list a second time to close it without choosing, which must leave the value at 2.
    ui.Click(*dropdown->GetComponent<RectTransform>());
    ui.ClickAt({50, 50});
    EXPECT_FALSE(dropdown->IsExpanded()) << "a click beside the list closes it";
    EXPECT_EQ(dropdown->Value(), 2);
}

// Adds a vertical scroll view to the fixture. The content is 600 high in a view of 200, so its
// anchored y runs from 0 at the top of the list to 400 at the bottom; the numbers in the tests
// below rest on this.
class ScrollViewTest : public WidgetsTest {
protected:
    ScrollViewTest() {
        // A 200 x 200 view at (300..500, 200..400) over a 200 x 600 column, top aligned.
        RectTransform* view = Element("view", {400, 300}, {200, 200});
        scroll = view->GetGameObject()->AddComponent<ScrollRect>();
        content = CreateUiObject("content", view->GetTransform());
        // Both anchors sit on the view's top edge, from left to right, and the pivot is the
        // content's top. The size delta therefore means the view's full width but an absolute
        // height of 600, and a growing y moves the content up.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1.0f});
        content->SetSizeDelta({0, 600});
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        scroll->horizontal = false;
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollViewTest, DraggingPastTheEndStretchesAndSpringsBack) {
    ui.PressAt({400, 300});
    // Ten moves of 10 units take the pointer 100 down from 300. Content that followed it fully
    // would stand at -100, the bound checked below.
    for (int y = 290; y >= 200; y -= 10) ui.MoveTo({400, static_cast<float>(y)});
    const float stretched = content->AnchoredPosition().y;
    EXPECT_LT(stretched, 0.0f) << "pulled down past the top";
    EXPECT_GT(stretched, -100.0f) << "the rubber band gives less than the pointer moved";
    ui.Release();
    // The spring works frame by frame, so it needs time after the release before the position is
    // checked.
    ui.Frame(60);
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 0.5f) << "back at the top";
    // Compared exactly: the movement has to stop, not merely become slow.
    EXPECT_EQ(scroll->Velocity(), Vec2(0.0f));
}

TEST_F(ScrollViewTest, AFlickCarriesOnAndSlowsDown) {
    ui.PressAt({400, 220});
    // Eight moves of 20 units take the pointer from 220 to 380. Going in steps and releasing
    // straight after the last leaves the view a velocity to carry on with.
    for (int y = 240; y <= 380; y += 20) ui.MoveTo({400, static_cast<float>(y)});
    ui.Release();
    const float atRelease = content->AnchoredPosition().y;
    ASSERT_GT(scroll->Velocity().y, 0.0f);
    ui.Frame(10);
    const float later = content->AnchoredPosition().y;
    EXPECT_GT(later, atRelease) << "inertia carries the content on";
    // Long enough for the flick to run out completely, so the checks see the resting state.
    ui.Frame(600);
    EXPECT_EQ(scroll->Velocity(), Vec2(0.0f));
    // 400 is the content's height less the view's, 600 - 200. The normalised position counts from
    // the bottom, so the end of the list is 0.
    EXPECT_NEAR(content->AnchoredPosition().y, 400.0f, 0.5f) << "it comes to rest at the bottom end";
    EXPECT_NEAR(scroll->NormalizedPosition().y, 0.0f, 1e-3f);
}

TEST_F(ScrollViewTest, TheWheelScrollsAndClampedStopsAtTheEnds) {
    // Clamped movement has no rubber band, so the positions can be compared exactly after a single
    // frame.
    scroll->movementType = ScrollMovementType::Clamped;
    scroll->scrollSensitivity = 30.0f;
    ui.MoveTo({400, 300});
    // Two steps down at a sensitivity of 30 move the content 60 units.
    ui.input->Scroll({0, -2});
    ui.Frame();
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 60.0f)
        << "turning the wheel towards the user moves further down the list";
    // Five steps up are worth 150 units, which from 60 would lead to -90; the top stops it at 0.
    ui.input->Scroll({0, 5});
    ui.Frame();
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0.0f) << "clamped at the top";
    // Normalised 0 is the bottom end, so y becomes the full 400.
    scroll->SetNormalizedPosition({0, 0});
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 400.0f);
}

TEST(TextMarkupTest, ColourMarkupSplitsTheTextIntoRuns) {
    const Color base = Color::White();
    const Color red(1, 0, 0, 1);
    // The alpha is written as 80 in hexadecimal in the markup, which is 128 of 255.
    const Color halfBlue(0, 0, 1, 128.0f / 255.0f);
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // Closing a nested colour returns to the enclosing one, not to the base. Inside noparse,
    // colour tags stay as literal text while the noparse tags themselves vanish. Other tags, a
    // closing tag with nothing open and a colour with invalid digits are kept as plain text in the
    // base colour.
    const Case cases[] = {
        {"plain", {{"plain", base}}},
        {"a <color=#FF0000>red</color> word", {{"a ", base}, {"red", red}, {" word", base}}},
        {"<color=#0000FF80>half</color>", {{"half", halfBlue}}},
        {"<color=#FF0000>r<color=#0000FF80>b</color>r</color>", {{"r", red}, {"b", halfBlue}, {"r", red}}},
        {"<noparse><color=#FF0000>x</color></noparse>", {{"<color=#FF0000>x</color>", base}}},
        {"<b>kept</b> </color> <color=#GG0000>", {{"<b>kept</b> </color> <color=#GG0000>", base}}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseColorMarkup(c.text, base), c.runs) << c.text;
}

TEST_F(WidgetsTest, LocalisedLabelsFollowTheLanguage) {
    TemporaryFolder folder;
    std::filesystem::create_directories(folder.Path() / "menu");
    // The stream is a temporary that is closed at the end of the statement, so the file is
    // complete before anything reads it.
    std::ofstream(folder.Path() / "menu" / "en.json")
        << R"({"greeting": "Hello {0}, you have {1} new items"})";
    std::ofstream(folder.Path() / "menu" / "fr.json")
        << R"({"greeting": "Bonjour {0}, {1} objets nouveaux"})";
    Localization& localization = runtime.Get<Localization>();
    // Assigned into the runtime's own object, so whatever looks up Localization there finds the
    // test folder.
    localization = Localization(folder.Path());

    RectTransform* rect = CreateUiObject("label", canvas->GetTransform());
    auto* text = rect->GetGameObject()->AddComponent<Text>();
    auto* label = rect->GetGameObject()->AddComponent<LocalizedLabel>();
    // The arguments fill {0} and {1} by position and are kept by the label, so the language change
    // below reuses them without setting them again.
    label->SetArguments({"Rex", 3});
    label->SetEntry("menu", "greeting");
    EXPECT_EQ(text->GetText(), "Hello Rex, you have 3 new items");
    localization.SetLanguage("fr");
    EXPECT_EQ(text->GetText(), "Bonjour Rex, 3 objets nouveaux");
    // A missing entry shows a recognisable text built from the table and key, and does not leave
    // the previous sentence standing.
    label->SetEntry("menu", "missing");
    EXPECT_EQ(text->GetText(), Localization::MissingEntryText("menu", "missing"));
}

TEST_F(WidgetsTest, TheDrawListFollowsCanvasAndSiblingOrder) {
    // The fixture's canvas has the default sorting order 0, so order 1 puts this one above it.
    Canvas* top = CreateOverlayCanvas("top", 1);
    // The two elements cover the same spot on one canvas, so their order in the list comes from
    // their order as siblings.
    RectTransform* a = Element("a", {100, 100});
    RectTransform* b = Element("b", {100, 100});
    RectTransform* c = Element("c", {100, 100}, {10, 10}, top->GetTransform());
    a->GetGameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    a->GetGameObject()->GetComponent<Image>()->SetColor(Color(1, 0, 0, 0.8f));
    const auto list = BuildUiDrawList(runtime);
    const auto& items = list.items;
    ASSERT_EQ(items.size(), 3u);
    // Items are identified by the Image component, not by the game object that carries it.
    const auto id = [](const RectTransform* rect) {
        return rect->GetGameObject()->GetComponent<Image>()->InstanceId();
    };
    EXPECT_EQ(items[0].graphicId, id(a));
    EXPECT_EQ(items[1].graphicId, id(b));
    EXPECT_EQ(items[2].graphicId, id(c)) << "the higher canvas draws last";
    // The image's alpha of 0.8 times the group's 0.5.
    EXPECT_FLOAT_EQ(items[0].color.a, 0.4f);
    EXPECT_EQ(items[2].canvasId, top->InstanceId());
    EXPECT_TRUE(items[2].overlay);
    EXPECT_TRUE(list.hasOverlayCanvas);
    // An element 10 wide centred at x = 100 has its left edge at 95.
    EXPECT_NEAR(items[2].corners[0].x, 95.0f, 1e-4f);
}

// The renderer reads only the list: whatever a widget shows must be in its item.
TEST_F(WidgetsTest, DrawItemsCarryWhatTheirGraphicShows) {
    auto texture = std::make_shared<Texture2D>(40, 20);
    RectTransform* picture = Element("picture", {100, 100});
    auto* image = picture->GetGameObject()->GetComponent<Image>();
    // The sprite takes x from 10 to 30 of 40 texels and y from 0 to 10 of 20, which gives the
    // texture coordinates (0.25, 0) to (0.75, 0.5) and an aspect of 20 / 10 = 2 checked below.
    image->SetSprite(Sprite::Create(texture, {10, 0, 20, 10}, Vec2(0.5f)));
    image->SetType(ImageType::Filled);
    image->SetFillMethod(FillMethod::Vertical);
    image->SetFillAmount(0.25f);
    image->SetPreserveAspect(true);
    // Replaces the UI layer set at creation, to show that the item takes the object's current
    // layer.
    picture->GetGameObject()->SetLayer(5);

    RectTransform* labelRect = CreateUiObject("label", canvas->GetTransform());
    labelRect->SetSizeDelta({80, 30});
    auto* label = labelRect->GetGameObject()->AddComponent<Text>();
    label->SetText("a<color=#FF000080>b</color>");
    label->SetColor(Color(0, 1, 0, 1));
    // The tint is separate from the text's colour; the two and the group's alpha are multiplied in
    // the item.
    label->SetTintColor(Color(1, 1, 1, 0.5f));
    label->SetFontSize(20);
    label->SetAlignment(TextAnchor::LowerRight);
    labelRect->GetGameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);

    // Left out: a transparent image, and a text under a transparent tint.
    Element("clear", {10, 10})->GetGameObject()->GetComponent<Image>()->SetColor(Color(1, 1, 1, 0));
    RectTransform* hiddenRect = CreateUiObject("hidden", canvas->GetTransform());
    auto* hidden = hiddenRect->GetGameObject()->AddComponent<Text>();
    hidden->SetText("not drawn");
    // The text's own colour is left as it was, so the tint alone makes it invisible.
    hidden->SetTintColor(Color(1, 1, 1, 0));

    const auto list = BuildUiDrawList(runtime);
    // Four graphics exist and two are left out. The assertion stops the test before it would index
    // a missing item.
    ASSERT_EQ(list.items.size(), 2u);
    const UiDrawItem& first = list.items[0];
    EXPECT_EQ(first.layer, 5);
    const auto* drawnImage = std::get_if<UiImageDraw>(&first.content);
    // Null would mean that the item holds another kind of content, and the checks below
    // dereference the pointer.
    ASSERT_NE(drawnImage, nullptr);
    EXPECT_EQ(drawnImage->texture, texture);
    EXPECT_EQ(drawnImage->uvMin, Vec2(0.25f, 0.0f));
    EXPECT_EQ(drawnImage->uvMax, Vec2(0.75f, 0.5f));
    EXPECT_FLOAT_EQ(drawnImage->spriteAspect, 2.0f);
    EXPECT_TRUE(drawnImage->preserveAspect);
    EXPECT_FLOAT_EQ(drawnImage->fillAmount, 0.25f);
    EXPECT_EQ(drawnImage->fillMethod, FillMethod::Vertical);

    const auto* drawnText = std::get_if<UiTextDraw>(&list.items[1].content);
    ASSERT_NE(drawnText, nullptr);
    EXPECT_EQ(drawnText->fontSize, 20);
    EXPECT_EQ(drawnText->alignment, TextAnchor::LowerRight);
    EXPECT_EQ(drawnText->rectSize, Vec2(80, 30));
    ASSERT_EQ(drawnText->runs.size(), 2u);
    EXPECT_EQ(drawnText->runs[0].text, "a");
    EXPECT_FLOAT_EQ(drawnText->runs[0].color.g, 1.0f);
    // The colour's alpha of 1 times the tint's 0.5 times the group's 0.5.
    EXPECT_FLOAT_EQ(drawnText->runs[0].color.a, 0.25f) << "tint times group";
    // The markup brings its own alpha, yet the same 0.25 still applies to it: about 0.5 * 0.25 =
    // 0.125.
    EXPECT_FLOAT_EQ(drawnText->runs[1].color.a, 128.0f / 255.0f * 0.25f);
    EXPECT_EQ(drawnText->toWorld, labelRect->GetTransform()->LocalToWorldMatrix());
}

TEST(DrawListTest, ARuntimeWithoutAnInterfaceHasNothingToDrawAndGetsNone) {
    Runtime runtime;
    const UiDrawList list = BuildUiDrawList(runtime);
    EXPECT_TRUE(list.items.empty());
    EXPECT_FALSE(list.hasOverlayCanvas);
    // Find does not create what it looks for, so null proves that building the list did not bring
    // a UiSystem into being.
    EXPECT_EQ(runtime.Find<UiSystem>(), nullptr);
}

}  // namespace
}  // namespace engine
