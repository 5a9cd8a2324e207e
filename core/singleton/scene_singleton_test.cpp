/*
 * Pins down who holds the slot as managers are created and destroyed in different orders. The
 * cases cover duplicates, the loss of an owner or a non-owner, separate manager types and separate
 * runtimes. Many of them tick the runtime before checking, because a duplicate's destruction is
 * deferred and an early check could pass too soon.
 */
#include "core/singleton/scene_singleton.h"

#include <gtest/gtest.h>

namespace vexmold {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Runtime;

class ManagerA : public SceneSingleton<ManagerA> {};
class ManagerB : public SceneSingleton<ManagerB> {};
class Other : public engine::Behaviour {};

class SceneSingletonTest : public ::testing::Test {
protected:
    Runtime runtime;
    Runtime::Scope scope{runtime};
};

TEST_F(SceneSingletonTest, DuplicateLosesOnlyItsOwnComponent) {
    auto* first = GameObject::Create("first")->AddComponent<ManagerA>();
    GameObject* second = GameObject::Create("second");
    second->AddComponent<Other>();
    // Held by Ref rather than by pointer, so that its destruction can be observed below.
    Ref<ManagerA> duplicate(second->AddComponent<ManagerA>());
    runtime.Tick(0.0f);

    EXPECT_EQ(ManagerA::Instance(), first);
    EXPECT_FALSE(duplicate);
    // Confirms that the object itself outlived its duplicate component.
    Ref<GameObject> secondRef(second);
    ASSERT_TRUE(secondRef);
    EXPECT_NE(second->GetComponent<Other>(), nullptr);
    EXPECT_EQ(second->GetComponent<ManagerA>(), nullptr);
}

TEST_F(SceneSingletonTest, DestroyingANonOwnerLeavesTheInstance) {
    auto* first = GameObject::Create("first")->AddComponent<ManagerA>();
    auto* duplicate = GameObject::Create("second")->AddComponent<ManagerA>();
    // Done before any tick, so the duplicate's own OnDestroy runs while the first is registered.
    // It is not the owner, so its request to clear the slot is ignored.
    engine::DestroyImmediate(duplicate->GetGameObject());
    EXPECT_EQ(ManagerA::Instance(), first);
}

TEST_F(SceneSingletonTest, DestroyingTheOwnerClearsAndALaterOneRegisters) {
    auto* first = GameObject::Create("first")->AddComponent<ManagerA>();
    engine::Destroy(first);
    // Destroy is deferred, and the slot is cleared only when OnDestroy runs.
    EXPECT_TRUE(ManagerA::HasInstance()) << "until the end of the frame";
    runtime.Tick(0.0f);
    EXPECT_FALSE(ManagerA::HasInstance());
    auto* later = GameObject::Create("later")->AddComponent<ManagerA>();
    EXPECT_EQ(ManagerA::Instance(), later);
}

TEST_F(SceneSingletonTest, DestroyedInstanceNoLongerCounts) {
    GameObject* holder = GameObject::Create("holder");
    holder->AddComponent<ManagerA>();
    engine::DestroyImmediate(holder);
    EXPECT_FALSE(ManagerA::HasInstance());
    auto* next = GameObject::Create("next")->AddComponent<ManagerA>();
    // Had the new component been taken for a duplicate, this tick would destroy it.
    runtime.Tick(0.0f);
    EXPECT_EQ(ManagerA::Instance(), next) << "registers instead of destroying itself";
}

TEST_F(SceneSingletonTest, TypesNeverInterfere) {
    auto* a = GameObject::Create("a")->AddComponent<ManagerA>();
    auto* b = GameObject::Create("b")->AddComponent<ManagerB>();
    runtime.Tick(0.0f);
    EXPECT_EQ(ManagerA::Instance(), a);
    EXPECT_EQ(ManagerB::Instance(), b);
    engine::DestroyImmediate(a);
    EXPECT_EQ(ManagerB::Instance(), b);
}

TEST(SceneSingletonRuntimes, TwoRuntimesNeverSeeEachOthersInstance) {
    Runtime host({.name = "host"});
    Runtime client({.name = "client"});
    ManagerA* hostInstance = nullptr;
    {
        // The slots belong to the current runtime, so this instance is registered with the host
        // only.
        Runtime::Scope scope(host);
        hostInstance = GameObject::Create("m")->AddComponent<ManagerA>();
    }
    Runtime::Scope scope(client);
    EXPECT_FALSE(ManagerA::HasInstance());
    auto* clientInstance = GameObject::Create("m")->AddComponent<ManagerA>();
    client.Tick(0.0f);
    EXPECT_EQ(ManagerA::Instance(), clientInstance) << "not destroyed as a duplicate of the host's";
    // Nested inside the client's scope, this makes the host current again.
    Runtime::Scope hostScope(host);
    EXPECT_EQ(ManagerA::Instance(), hostInstance);
}

}  // namespace
}  // namespace vexmold
