/*
 * Runs real menus with the real fade controller through fixed frames and checks which hooks fire
 * and when. MakeMenu builds each menu, Frames moves time on, and Recording collects the hook calls
 * in order. The last test does the same for a menu that deactivates its object when closed.
 */
#include "ui/menu/menu.h"

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "engine/ui/canvas_group.h"
#include "ui/menu/menu_animation.h"
#include "ui/menu/optimized_menu.h"

namespace vexmold {
namespace {

using engine::GameObject;

// Writes down which hooks ran.
template <class Base>
class Recording : public Base {
public:
    std::vector<std::string> hooks;

protected:
    void OnEndOpen() override { hooks.push_back("end open"); }
    void OnOpenInterrupted() override { hooks.push_back("open interrupted"); }
    void OnCloseInterrupted() override { hooks.push_back("close interrupted"); }
    // The base step must still run, as OptimizedMenu deactivates its object there. The other hooks
    // are empty in the bases used here.
    void OnEndClose() override {
        Base::OnEndClose();
        hooks.push_back("end close");
    }
};

class MenuTest : public ::testing::Test {
protected:
    // The object stays inactive while it is put together, so that the controller and isOpen are in
    // place before OnEnable hands the open state to the animator.
    template <class M>
    M* MakeMenu(bool open) {
        GameObject* go = GameObject::Create("menu");
        go->SetActive(false);
        go->AddComponent<engine::Animator>()->SetController(MenuAnimation::CreateController(0.2f, 0.2f));
        go->AddComponent<engine::CanvasGroup>();
        M* menu = go->AddComponent<M>();
        menu->isOpen = open;
        go->SetActive(true);
        return menu;
    }
    // One frame is 0.05 s, so a fade of 0.2 s takes four frames; the tests run five to be past its
    // end.
    void Frames(int n) { runtime.Step(n, 0.05f); }

    engine::Runtime runtime;
    engine::Runtime::Scope scope{runtime};
};

TEST_F(MenuTest, OpeningAndClosingRunTheHooksAtTheAnimationsEnds) {
    auto* menu = MakeMenu<Recording<Menu>>(false);
    int opens = 0;
    int closes = 0;
    menu->OnOpen.AddListener([&] { ++opens; });
    menu->OnClose.AddListener([&] { ++closes; });

    menu->Close(true);
    menu->Close(false);
    Frames(10);
    EXPECT_EQ(closes, 0) << "closing a closed menu does nothing";
    EXPECT_TRUE(menu->hooks.empty());

    menu->Open(false);
    EXPECT_EQ(opens, 1);
    EXPECT_TRUE(menu->GetAnimator()->GetBool(Menu::kOpenParameter));
    // Three frames make 0.15 s, short of the 0.2 s fade; the two after them bring it to 0.25 s.
    Frames(3);
    EXPECT_TRUE(menu->hooks.empty()) << "the open animation is still running";
    Frames(2);
    EXPECT_EQ(menu->hooks, std::vector<std::string>{"end open"});
    EXPECT_FLOAT_EQ(menu->template GetComponent<engine::CanvasGroup>()->Alpha(), 1.0f);

    menu->Toggle();
    Frames(5);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(menu->hooks.back(), "end close");
    EXPECT_FLOAT_EQ(menu->template GetComponent<engine::CanvasGroup>()->Alpha(), 0.0f);

    menu->Open(false);
    Frames(1);
    // Both calls fall between two frames, so the animator finds its boolean true as before and
    // never leaves Open.
    menu->Close(false);
    menu->Open(false);
    Frames(10);
    EXPECT_EQ(menu->hooks.back(), "end open")
        << "a close taken back before the animator saw it changes nothing";

    menu->Close(true);
    Frames(1);
    EXPECT_EQ(menu->hooks.back(), "end close") << "an instant close ends at once";
}

TEST_F(MenuTest, AMenuEnabledOpenShowsItAtOnce) {
    auto* menu = MakeMenu<Recording<Menu>>(true);
    Frames(1);
    EXPECT_EQ(menu->hooks, std::vector<std::string>{"end open"});
    // Disabling sends the animator back to Start, and enabling sets both parameters again, so Open
    // is entered at its end a second time.
    menu->GetGameObject()->SetActive(false);
    menu->GetGameObject()->SetActive(true);
    Frames(1);
    EXPECT_EQ(menu->hooks.size(), 2u) << "re-enabled open: at its end again in one frame";
}

TEST_F(MenuTest, AnOptimizedMenuIsInactiveWhileClosed) {
    auto* menu = MakeMenu<Recording<OptimizedMenu>>(false);
    Frames(1);
    EXPECT_FALSE(menu->GetGameObject()->ActiveSelf()) << "closed at start";
    menu->Open(false);
    EXPECT_TRUE(menu->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(menu->GetAnimator()->Enabled());
    Frames(5);
    EXPECT_EQ(menu->hooks, std::vector<std::string>{"end open"});
    menu->Close(false);
    // After 0.1 s the close fade is half done, so the object must still be active.
    Frames(2);
    EXPECT_TRUE(menu->GetGameObject()->ActiveSelf()) << "until the close animation ends";
    Frames(3);
    EXPECT_FALSE(menu->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(menu->GetAnimator()->Enabled());
    const auto* group = menu->template GetComponent<engine::CanvasGroup>();
    EXPECT_FALSE(group->Interactable());
    EXPECT_FALSE(group->BlocksRaycasts());
}

}  // namespace
}  // namespace vexmold
