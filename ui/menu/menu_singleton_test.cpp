/*
 * Checks the singleton rule on two unrelated menu types in one runtime: the first instance of a
 * type stays, a second one loses its component, and destroying the owner frees the place for a
 * later one.
 */
#include "ui/menu/menu_singleton.h"

#include <gtest/gtest.h>

namespace vexmold {
namespace {

using engine::GameObject;

class MenuSingletonTest : public ::testing::Test {
protected:
    engine::Runtime runtime;
    engine::Runtime::Scope scope{runtime};
};

class Panel final : public MenuSingleton<Panel> {};
class OtherPanel final : public MenuSingleton<OtherPanel> {};

TEST_F(MenuSingletonTest, TheFirstInstanceStaysAndTheOwnerClearsIt) {
    auto* first = GameObject::Create("first")->AddComponent<Panel>();
    GameObject* second = GameObject::Create("second");
    // Held by a Ref, which reads as empty once the component is destroyed; a plain pointer would
    // dangle.
    engine::Ref<Panel> duplicate(second->AddComponent<Panel>());
    auto* other = GameObject::Create("other")->AddComponent<OtherPanel>();
    runtime.Tick(0.0f);
    EXPECT_EQ(Panel::Instance(), first);
    EXPECT_EQ(OtherPanel::Instance(), other);
    EXPECT_FALSE(duplicate);
    EXPECT_TRUE(engine::Ref<GameObject>(second)) << "only the component goes";
    // No frame runs before the next check, so the owner must clear the slot during its
    // destruction.
    engine::DestroyImmediate(first->GetGameObject());
    EXPECT_EQ(Panel::Instance(), nullptr);
    auto* later = GameObject::Create("later")->AddComponent<Panel>();
    EXPECT_EQ(Panel::Instance(), later);
}

}  // namespace
}  // namespace vexmold
