/*
 * Exercises the hierarchy, component and set-up helpers, together with the main camera lookup, on
 * one small tree built afresh for each test. The tree mixes an inactive branch, a duplicate name
 * and shared tags, so search order and the treatment of inactive objects show up in the results.
 */
#include "core/utility/scene_object_utility.h"

#include <gtest/gtest.h>

#include "core/utility/camera_utility.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/behaviour.h"

namespace vexmold {
namespace {

using engine::GameObject;

// Minimal component that is also an ISetUp, so one object can serve both the component tests and
// the set-up tests. It starts out not set up, and either Setup or SetIsSetUp changes that.
class Part : public engine::Behaviour, public ISetUp {
public:
    bool IsSetUp() const override { return setUp_; }
    void SetIsSetUp(bool setUp) override { setUp_ = setUp; }
    void Setup() override { setUp_ = true; }

private:
    bool setUp_ = false;
};

class SceneObjectUtilityTest : public ::testing::Test {
protected:
    // root ─ a ─ a1 (tagged)
    //      └ b (inactive) ─ b1 (tagged)
    //      └ c (tagged, named like a1)
    SceneObjectUtilityTest() {
        root = GameObject::Create("root");
        a = GameObject::Create("a", root->GetTransform());
        a1 = GameObject::Create("a1", a->GetTransform());
        b = GameObject::Create("b", root->GetTransform());
        b1 = GameObject::Create("b1", b->GetTransform());
        // Named "a1" like the deeper object, so a breadth-first search would return this one and
        // fail the order test.
        c = GameObject::Create("a1", root->GetTransform());
        for (GameObject* tagged : {a1, b1, c}) tagged->SetTag("Food");
        // b1 keeps its own active flag and is inactive only through its parent, which is the case
        // the searches must handle.
        b->SetActive(false);
    }
    engine::Runtime runtime;
    engine::Runtime::Scope scope{runtime};
    GameObject *root, *a, *a1, *b, *b1, *c;
};

TEST_F(SceneObjectUtilityTest, FindChildSearchesDepthFirstFromTheObjectItself) {
    EXPECT_EQ(SceneObjectUtility::FindChild(root, "root"), root);
    EXPECT_EQ(SceneObjectUtility::FindChild(root, "a1"), a1)
        << "depth first: a's child before root's later child";
    // b1 is refused because its parent is inactive; the next line finds it once inactive objects
    // are allowed.
    EXPECT_EQ(SceneObjectUtility::FindChild(root, "b1"), nullptr);
    EXPECT_EQ(SceneObjectUtility::FindChild(root, "b1", true), b1);
    EXPECT_EQ(SceneObjectUtility::FindChild(root, "missing", true), nullptr);
    EXPECT_EQ(SceneObjectUtility::FindChild(nullptr, "root"), nullptr);
}

TEST_F(SceneObjectUtilityTest, FindChildrenWithTagSkipsInactiveObjects) {
    EXPECT_EQ(SceneObjectUtility::FindChildrenWithTag(root, "Food"), (std::vector<GameObject*>{a1, c}));
    b->SetActive(true);
    // With b active again its child appears between a1 and c, following the order of the root's
    // children.
    EXPECT_EQ(SceneObjectUtility::FindChildrenWithTag(root, "Food"), (std::vector<GameObject*>{a1, b1, c}));
    EXPECT_TRUE(SceneObjectUtility::FindChildrenWithTag(b1, "Untagged").empty());
}

TEST_F(SceneObjectUtilityTest, SetLayerRecursivelySparesNamedLayersButVisitsTheirChildren) {
    runtime.Layers().SetName(9, "Eyes");
    // a sits on the spared layer while its child a1 does not, so the checks below tell skipping
    // one object from skipping its whole branch.
    a->SetLayer(9);
    SceneObjectUtility::SetLayerRecursively(root, 8, {"Eyes"});
    EXPECT_EQ(root->Layer(), 8);
    EXPECT_EQ(a->Layer(), 9);
    EXPECT_EQ(a1->Layer(), 8);
    EXPECT_EQ(b1->Layer(), 8) << "inactive objects too";
    // Without exceptions the named layer gives no protection, and a moves along with the others.
    SceneObjectUtility::SetLayerRecursively(root, 3);
    EXPECT_EQ(a->Layer(), 3);
}

TEST_F(SceneObjectUtilityTest, GetOrAddComponentAddsOnlyWhenMissing) {
    Part* added = SceneObjectUtility::GetOrAddComponent<Part>(a);
    ASSERT_NE(added, nullptr);
    // The second call must return the same pointer; the count of one below confirms that nothing
    // was added.
    EXPECT_EQ(SceneObjectUtility::GetOrAddComponent<Part>(a), added);
    EXPECT_EQ(a->GetComponents<Part>().size(), 1u);
    EXPECT_EQ(SceneObjectUtility::GetOrAddComponent<Part>(nullptr), nullptr);
}

TEST_F(SceneObjectUtilityTest, AreSetUpNeedsEveryItemPresentAndSetUp) {
    auto* first = a->AddComponent<Part>();
    auto* second = c->AddComponent<Part>();
    // The references are kept through the whole test, so that the last check can see one of them
    // lose its object.
    std::vector<engine::Ref<ISetUp>> items{first, second};
    EXPECT_FALSE(SceneObjectUtility::AreSetUp(items));
    first->Setup();
    second->SetIsSetUp(true);
    EXPECT_TRUE(SceneObjectUtility::AreSetUp(items));
    // An empty range counts as set up, since no item fails the test.
    EXPECT_TRUE(SceneObjectUtility::AreSetUp(std::vector<ISetUp*>{}));
    // first is set up by now, so the null entry alone makes this false, and it is tested before
    // anything is called on it.
    EXPECT_FALSE(SceneObjectUtility::AreSetUp(std::vector<ISetUp*>{first, nullptr}));
    // Destroying c takes its component second with it; first is still set up, so only the lost
    // reference can turn the answer.
    engine::DestroyImmediate(c);
    EXPECT_FALSE(SceneObjectUtility::AreSetUp(items)) << "a destroyed item is missing";
}

TEST_F(SceneObjectUtilityTest, FindMainCameraFallsBackToDisabledOrInactiveTaggedCameras) {
    EXPECT_EQ(CameraUtility::FindMainCamera(runtime), nullptr);
    // A camera without the main camera tag is not a candidate, even when it is the only one.
    GameObject::Create("plain")->AddComponent<engine::Camera>();
    EXPECT_EQ(CameraUtility::FindMainCamera(runtime), nullptr);

    GameObject* sleeping = GameObject::Create("sleeping", b->GetTransform());  // under an inactive object
    sleeping->SetTag(std::string(engine::Camera::kMainCameraTag));
    auto* inactive = sleeping->AddComponent<engine::Camera>();
    // With no active tagged camera about, the one under the inactive object is accepted.
    EXPECT_EQ(CameraUtility::FindMainCamera(runtime), inactive);

    GameObject* eye = GameObject::Create("eye");
    eye->SetTag(std::string(engine::Camera::kMainCameraTag));
    auto* main = eye->AddComponent<engine::Camera>();
    // An active, enabled camera wins although the inactive one comes earlier in the hierarchy.
    EXPECT_EQ(CameraUtility::FindMainCamera(runtime), main);
    main->SetEnabled(false);
    EXPECT_EQ(CameraUtility::FindMainCamera(runtime), inactive) << "root before eye in hierarchy order";
}

}  // namespace
}  // namespace vexmold
