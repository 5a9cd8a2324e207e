/*
 * Checks scene loading against a real runtime: single and additive loads, a load requested in
 * mid-frame, unloading and unknown names, plus the runtime's layer names. The fixture registers
 * two scenes whose builders each make one object, so a root count of 1 shows that the builder ran
 * and its object landed in the right scene.
 */
#include "engine/scene/scene_manager.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

// Asks for a scene from inside Update, which puts the request in the middle of a tick.
class LoadOnUpdate : public Behaviour {
public:
    std::string target;

protected:
    void Update() override { GetRuntime().Scenes().LoadScene(target); }
};

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime.Scenes().Register("Menu", [](Scene&) { GameObject::Create("menu object"); });
        runtime.Scenes().Register("World", [](Scene&) { GameObject::Create("world object"); });
    }
    Runtime runtime;
    // Makes the runtime current, which GameObject::Create without a host needs. Declared after the
    // runtime so that it is destroyed first.
    Runtime::Scope scope{runtime};
};

TEST_F(SceneManagerTest, SingleLoadReplacesAllButPersistentObjects) {
    ASSERT_TRUE(runtime.Scenes().LoadScene("Menu"));
    Scene* menu = runtime.Scenes().ActiveScene();
    ASSERT_EQ(menu->Name(), "Menu");
    ASSERT_EQ(menu->GetRootGameObjects().size(), 1u);
    // Refs are used because they turn false once their object is destroyed, where a raw pointer
    // would dangle.
    Ref<GameObject> menuObject(menu->GetRootGameObjects()[0]);
    Ref<GameObject> kept(GameObject::Create("kept"));
    DontDestroyOnLoad(kept.Get());

    runtime.Scenes().LoadScene("World");
    EXPECT_FALSE(menuObject);
    EXPECT_TRUE(kept);
    EXPECT_EQ(runtime.Scenes().ActiveScene()->Name(), "World");
    // The persistent scene holding "kept" is not counted.
    EXPECT_EQ(runtime.Scenes().SceneCount(), 1);
}

TEST_F(SceneManagerTest, LoadDuringAFrameWaitsForItsEnd) {
    runtime.Scenes().LoadScene("Menu");
    auto* loader = GameObject::Create("loader")->AddComponent<LoadOnUpdate>();
    loader->target = "World";
    Ref<LoadOnUpdate> ref(loader);
    runtime.Tick(0.0f);
    // The load is a single one, so the loader's own scene is replaced and the loader goes with it.
    EXPECT_FALSE(ref);
    EXPECT_EQ(runtime.Scenes().ActiveScene()->Name(), "World");
}

TEST_F(SceneManagerTest, AdditiveLoadAndUnload) {
    runtime.Scenes().LoadScene("Menu");
    runtime.Scenes().LoadScene("World", LoadSceneMode::Additive);
    // Menu and World: the first load, a single one, already removed the untitled startup scene.
    EXPECT_EQ(runtime.Scenes().SceneCount(), 2);
    EXPECT_EQ(runtime.Scenes().ActiveScene()->Name(), "Menu");
    // World's object landed in World although Menu stayed active.
    EXPECT_EQ(runtime.Scenes().GetSceneByName("World")->GetRootGameObjects().size(), 1u);
    EXPECT_TRUE(runtime.Scenes().UnloadScene("World"));
    EXPECT_FALSE(runtime.Scenes().UnloadScene("World"));
    EXPECT_EQ(runtime.Scenes().SceneCount(), 1);
}

TEST_F(SceneManagerTest, UnknownSceneIsAnError) {
    LogCapture log;
    EXPECT_FALSE(runtime.Scenes().LoadScene("Nowhere"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(SceneManagerTest, LayersHaveNames) {
    LayerTable& layers = runtime.Layers();
    layers.SetName(8, "Creature");
    EXPECT_EQ(layers.NameToLayer("Creature"), 8);
    EXPECT_EQ(layers.NameToLayer("Water"), 4);
    EXPECT_EQ(layers.NameToLayer("nothing"), -1);
    // Bits 0 and 8 give 1 + 256 = 257; the unknown name adds no bit.
    EXPECT_EQ(layers.GetMask({"Default", "Creature", "nothing"}), (1u << 0) | (1u << 8));
    EXPECT_EQ(layers.LayerToName(40), "");
}

}  // namespace
}  // namespace engine
