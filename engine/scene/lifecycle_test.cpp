/*
 * Checks the order of life-cycle calls, the moment destruction takes effect and the separation of
 * runtimes. Recorder and the smaller behaviours append "label.Call" strings to the vector that
 * `journal` points to, and the tests compare the whole sequence, so a missing, extra or misplaced
 * call fails. Most tests clear the vector between steps to look at one frame or action at a time.
 * The RuntimeTest cases do without the fixture and make their own runtimes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace engine {
namespace {

// Null outside a LifecycleTest body, in which case the behaviours drop their notes.
std::vector<std::string>* journal = nullptr;

// Overrides the three frame calls, so it stays in every phase. The hooks run after the note is
// written, so whatever they cause appears later in the journal than the call that caused it.
class Recorder : public Behaviour {
public:
    explicit Recorder(std::string label = "r") : label_(std::move(label)) {}
    std::function<void()> onUpdate;
    std::function<void()> onAwake;

protected:
    void Awake() override {
        Note("Awake");
        if (onAwake) onAwake();
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) {
        if (journal) journal->push_back(label_ + "." + what);
    }
    std::string label_;
};

// Member order matters: `scope` goes before `runtime`, and `runtime` before `calls`. TearDown has
// cleared the journal by then, so objects left over at the end of a test are torn down without
// being recorded.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &calls; }
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> calls;
    Runtime runtime;
    Runtime::Scope scope{runtime};
};

TEST_F(LifecycleTest, FullLifeCycleInDocumentedOrder) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    // AddComponent on an active object wakes the behaviour before returning, but Start waits for a
    // tick.
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    calls.clear();

    runtime.Tick(0.02f);  // exactly one fixed step
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
    calls.clear();

    Ref<Recorder> ref(r);
    Destroy(go);
    EXPECT_TRUE(ref) << "Destroy takes effect at the end of the frame";
    EXPECT_TRUE(calls.empty());
    // The pending object gets no frame calls in this last tick, only its two closing ones. A zero
    // delta also means no fixed step, which is why FixedUpdate is missing here and in the other
    // Tick(0.0f) tests.
    runtime.Tick(0.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(runtime.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, ObjectsAddedDuringUpdateStartNextFrame) {
    auto* spawner = GameObject::Create("s")->AddComponent<Recorder>("s");
    Recorder* spawned = nullptr;
    // The guard limits the test to one spawn, as this hook runs again in the second frame.
    spawner->onUpdate = [&] {
        if (!spawned) spawned = GameObject::Create("n")->AddComponent<Recorder>("n");
    };
    calls.clear();
    runtime.Tick(0.0f);
    // "n" wakes in the middle of the Update pass but gets neither Start nor LateUpdate in that
    // frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"s.Start", "s.Update", "n.Awake", "n.OnEnable", "s.LateUpdate"}));
    calls.clear();
    runtime.Tick(0.0f);
    // "n.Start" comes before "s.Update": pending starts run ahead of the whole Update pass, not
    // just ahead of the object's own update.
    EXPECT_EQ(calls, (std::vector<std::string>{"n.Start", "s.Update", "n.Update", "s.LateUpdate", "n.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyingOthersDuringIterationIsSafe) {
    auto* a = GameObject::Create("a")->AddComponent<Recorder>("a");
    auto* b = GameObject::Create("b")->AddComponent<Recorder>("b");
    GameObject* bObject = b->GetGameObject();
    a->onUpdate = [&] {
        if (bObject) {
            // "b" goes while the Update pass stands at "a", so the pass has to step over an entry
            // that was there when it began. "b" has had its Start by then, yet gets no Update.
            DestroyImmediate(bObject);
            bObject = nullptr;
        }
    };
    calls.clear();
    runtime.Tick(0.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.OnDisable", "b.OnDestroy",
                                               "a.LateUpdate"}));
}

// Classes that override some of the frame calls; each notes the calls it gets.
class UpdateOnly : public Behaviour {
public:
    explicit UpdateOnly(std::string label) : label(std::move(label)) {}
    std::string label;
    std::function<void()> onUpdate;

protected:
    void Update() override {
        if (journal) journal->push_back(label + ".Update");
        if (onUpdate) onUpdate();
    }
};
class LateOnly : public Behaviour {
public:
    explicit LateOnly(std::string label) : label(std::move(label)) {}
    std::string label;

protected:
    void LateUpdate() override {
        if (journal) journal->push_back(label + ".LateUpdate");
    }
};
// Overrides nothing itself; its base's Update still counts.
class DerivedUpdate final : public UpdateOnly {
public:
    using UpdateOnly::UpdateOnly;
};
// Registered as a behaviour like the others, but due to drop out of all three phases.
class NoFrameCalls final : public Behaviour {};

TEST_F(LifecycleTest, BehavioursAreVisitedOnlyInThePhasesTheyOverride) {
    GameObject::Create("a")->AddComponent<UpdateOnly>("a");
    GameObject::Create("n1")->AddComponent<NoFrameCalls>();
    GameObject::Create("b")->AddComponent<LateOnly>("b");
    GameObject::Create("c")->AddComponent<Recorder>("c");
    GameObject::Create("d")->AddComponent<DerivedUpdate>("d");
    GameObject::Create("n2")->AddComponent<NoFrameCalls>();
    calls.clear();
    // The first frame runs the inherited defaults, which take a behaviour out of the phase. The
    // later frames show that the shortened lists still keep creation order.
    for (int frame = 0; frame < 3; ++frame) {
        runtime.Tick(0.02f);
        const std::vector<std::string> expected =
            frame == 0 ? std::vector<std::string>{"c.Start", "c.FixedUpdate", "a.Update", "c.Update", "d.Update",
                                                  "b.LateUpdate", "c.LateUpdate"}
                       : std::vector<std::string>{"c.FixedUpdate", "a.Update", "c.Update", "d.Update", "b.LateUpdate",
                                                  "c.LateUpdate"};
        EXPECT_EQ(calls, expected) << "frame " << frame << ": creation order within each phase";
        calls.clear();
    }
    // "c" alone has FixedUpdate; "a", "c" and "d" have Update; "b" and "c" have LateUpdate.
    // Leaving phases does not unregister a behaviour, so the total stays at 6.
    EXPECT_EQ(runtime.BehavioursInPhase(BehaviourPhase::FixedUpdate), 1u);
    EXPECT_EQ(runtime.BehavioursInPhase(BehaviourPhase::Update), 3u);
    EXPECT_EQ(runtime.BehavioursInPhase(BehaviourPhase::LateUpdate), 2u);
    EXPECT_EQ(runtime.BehaviourCount(), 6u);
}

TEST_F(LifecycleTest, LeavingAPhaseAndDestroyingInItKeepTheOthersInOrder) {
    // "x" is destroyed by "a" in the very pass that finds out "n" leaves Update out.
    auto* a = GameObject::Create("a")->AddComponent<UpdateOnly>("a");
    GameObject::Create("n")->AddComponent<NoFrameCalls>();
    GameObject* x = GameObject::Create("x");
    x->AddComponent<UpdateOnly>("x");
    auto* late = GameObject::Create("late")->AddComponent<UpdateOnly>("late");
    a->onUpdate = [&] {
        // std::exchange empties `x` before the destruction starts, so the hook destroys once, and
        // the second hook below can use the null `x` as its cue to create.
        if (x) DestroyImmediate(std::exchange(x, nullptr));
    };
    // A disabled behaviour is passed over but keeps its place: once enabled again, "late" still
    // comes before the newer "y".
    late->SetEnabled(false);
    calls.clear();
    runtime.Tick(0.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Update"}));
    calls.clear();
    late->SetEnabled(true);
    // Made during the frame: visited from the next one, after everything made before it.
    a->onUpdate = [&] {
        if (!x) x = GameObject::Create("y")->AddComponent<UpdateOnly>("y")->GetGameObject();
    };
    runtime.Tick(0.0f);
    runtime.Tick(0.0f);
    // The first two entries are the frame that creates "y", the last three the frame after it.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Update", "late.Update", "a.Update", "late.Update", "y.Update"}));
    // "a", "late" and "y" remain: "x" was destroyed and "n" left the phase.
    EXPECT_EQ(runtime.BehavioursInPhase(BehaviourPhase::Update), 3u);
    EXPECT_EQ(runtime.BehavioursInPhase(BehaviourPhase::LateUpdate), 0u);
}

TEST_F(LifecycleTest, ActiveFlagsPropagateDownTheHierarchy) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", parent->GetTransform());
    parent->SetActive(false);
    // The child's own flag is still true; the inactive parent alone holds back Awake.
    auto* r = child->AddComponent<Recorder>("c");
    EXPECT_TRUE(calls.empty()) << "no Awake on an inactive object";
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());

    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    calls.clear();
    child->SetActive(false);
    child->SetActive(true);
    r->SetEnabled(false);
    runtime.Tick(0.0f);
    // Toggling the object repeats OnDisable and OnEnable but not Awake. No tick has run so far, so
    // Start is still owed when the behaviour is disabled.
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable", "c.OnEnable", "c.OnDisable"}))
        << "a disabled behaviour neither starts nor updates";
    calls.clear();
    r->SetEnabled(true);
    runtime.Tick(0.0f);
    // The owed Start is delivered in the first tick after enabling, following OnEnable.
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyingAParentTakesItsChildren) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", parent->GetTransform());
    child->AddComponent<Recorder>("c");
    parent->AddComponent<Recorder>("p");
    calls.clear();
    Ref<GameObject> childRef(child);
    DestroyImmediate(parent);
    // OnDisable reaches the whole subtree before the first OnDestroy, so a parent's OnDestroy
    // finds its children disabled but not yet destroyed. Within each round the parent comes first.
    EXPECT_EQ(calls, (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    EXPECT_FALSE(childRef);
}

TEST_F(LifecycleTest, DestroyedComponentLeavesItsObject) {
    GameObject* go = GameObject::Create("a");
    auto* keep = go->AddComponent<Recorder>("keep");
    auto* drop = go->AddComponent<Recorder>("drop");
    Destroy(drop);
    // The component is still in the object's list at this point; the query skips it by its pending
    // flag. The tick below is what removes it.
    EXPECT_EQ(go->GetComponent<Recorder>(), keep) << "a component being destroyed is not found";
    runtime.Tick(0.0f);
    EXPECT_EQ(go->GetComponents<Recorder>().size(), 1u);
    EXPECT_EQ(go->Components().size(), 2u) << "transform and the kept recorder";
}

TEST_F(LifecycleTest, DelayedDestroyUsesScaledTime) {
    Ref<GameObject> go(GameObject::Create("a"));
    Destroy(go.Get(), 0.5f);
    // 29 steps come to about 0.483 s, short of the delay, and 31 to about 0.517 s, beyond it.
    // Exactly 30 steps would land on 0.5 s, where float rounding could decide the result.
    runtime.Step(29, 1.0f / 60.0f);
    EXPECT_TRUE(go);
    runtime.Step(2, 1.0f / 60.0f);
    EXPECT_FALSE(go);
}

TEST_F(LifecycleTest, PrefabComponentsAllExistBeforeAnyWakes) {
    // Stays -1 if the hook does not run, as would happen if "first" woke inside AddComponent,
    // before onAwake is assigned.
    int seenSiblings = -1;
    Prefab prefab{"thing", [&](GameObject& root) {
                      auto* first = root.AddComponent<Recorder>("first");
                      // `first` is captured by value because it is a local of the builder, which
                      // has returned by the time Awake runs.
                      first->onAwake = [&, first] {
                          seenSiblings = static_cast<int>(first->GetComponents<Recorder>().size());
                      };
                      root.AddComponent<Recorder>("second");
                  }};
    GameObject* clone = Instantiate(prefab, Vec3(1, 2, 3), QuatIdentity());
    EXPECT_EQ(clone->Name(), "thing(Clone)");
    EXPECT_EQ(seenSiblings, 2);
    EXPECT_EQ(clone->GetTransform()->Position(), Vec3(1, 2, 3));
}

TEST(RuntimeTest, RuntimesShareNothing) {
    Runtime a({.name = "a"});
    Runtime b({.name = "b"});
    struct Counter {
        int value = 0;
    };
    {
        Runtime::Scope scope(a);
        // Get makes the state on first use, one per runtime, so the 5 stored here must not show up
        // as b's value.
        Runtime::Current().Get<Counter>().value = 5;
        GameObject::Create("in a");
    }
    {
        Runtime::Scope scope(b);
        EXPECT_EQ(Runtime::Current().Get<Counter>().value, 0);
        EXPECT_EQ(b.ObjectCount(), 0u);
    }
    // The scope only chooses the current runtime; leaving it does not remove the object made in
    // it.
    EXPECT_EQ(a.ObjectCount(), 1u);
}

TEST(RuntimeTest, ExplicitHostsAndScenesDoNotDependOnWhichRuntimeIsCurrent) {
    Runtime host({.name = "host"});
    Runtime client({.name = "client"});
    client.Scenes().Register("Extra", [](Scene&) {});
    ASSERT_TRUE(client.Scenes().LoadScene("Extra", LoadSceneMode::Additive));
    Scene* extra = client.Scenes().GetSceneByName("Extra");
    // An additive load leaves the active scene as it was, so the checks below can tell the two
    // scenes apart.
    ASSERT_NE(extra, client.Scenes().ActiveScene());

    // Makes the wrong runtime current on purpose: anything that fell back on the current one would
    // land in `host` and break the counts below.
    Runtime::Scope scope(host);
    GameObject* inClient = GameObject::Create(client, "in client");
    GameObject* inExtra = GameObject::Create(*extra, "in extra");
    GameObject* child = GameObject::Create("child", inClient->GetTransform());
    // An empty builder is enough; the clone then has no components beyond those every object gets.
    GameObject* clone = Instantiate(Prefab{"thing", {}}, client, Vec3(1, 0, 0), QuatIdentity());
    for (GameObject* made : {inClient, inExtra, child, clone}) {
        EXPECT_EQ(&made->GetRuntime(), &client) << made->Name();
        EXPECT_TRUE(made->ActiveInHierarchy()) << made->Name();
    }
    EXPECT_EQ(inClient->GetScene(), client.Scenes().ActiveScene());
    EXPECT_EQ(inExtra->GetScene(), extra);
    EXPECT_EQ(clone->GetScene(), client.Scenes().ActiveScene());
    // inClient, inExtra, child and clone. The shorthand call comes after the check on `host`,
    // since it adds an object there.
    EXPECT_EQ(client.ObjectCount(), 4u);
    EXPECT_EQ(host.ObjectCount(), 0u);
    EXPECT_EQ(&GameObject::Create("shorthand")->GetRuntime(), &host) << "the shorthand takes the current one";
}

struct LaterState {
    int value = 1;
};
// Probes the runtime from its own destructor. Get hands the runtime to this constructor, while
// LaterState is made without arguments.
struct EarlierState {
    explicit EarlierState(Runtime& runtime) : runtime(runtime) {}
    ~EarlierState() { *sawLater = runtime.Find<LaterState>() != nullptr; }
    Runtime& runtime;
    bool* sawLater = nullptr;
};

TEST(RuntimeTest, StateDestroyedNewestFirstAndForgottenAtOnce) {
    // Starts as true, so the test passes only if the destructor ran and found LaterState already
    // gone. It lives outside the block because it is written while the runtime is being destroyed.
    bool sawLater = true;
    {
        Runtime runtime;
        runtime.Get<EarlierState>().sawLater = &sawLater;
        runtime.Get<LaterState>();
    }
    EXPECT_FALSE(sawLater);
}

TEST(RuntimeTest, FixedStepsFollowScaledTime) {
    Runtime runtime;
    runtime.GetTime().SetTimeScale(0.5f);
    int fixedSteps = 0;
    runtime.AddFrameHook(FramePhase::FixedStep, [&] { ++fixedSteps; });
    runtime.Step(10, 0.02f);
    // 10 frames of 0.02 s at half speed give 0.1 s of scaled time, which is 5 steps of 0.02 s.
    EXPECT_EQ(fixedSteps, 5);
    runtime.GetTime().SetTimeScale(0.0f);
    runtime.Step(10, 0.02f);
    EXPECT_EQ(fixedSteps, 5);
    // At scale zero the frames and the unscaled clock run on: 20 frames of 0.02 s make 0.4 s.
    EXPECT_EQ(runtime.GetTime().FrameCount(), 20);
    EXPECT_NEAR(runtime.GetTime().UnscaledTime(), 0.4, 1e-6);
}

TEST(RuntimeTest, ApplicationEventsReachListeners) {
    Runtime runtime;
    std::vector<std::string> seen;
    runtime.Application().focusChanged.AddListener([&](bool f) { seen.push_back(f ? "focus" : "blur"); });
    runtime.Application().pauseChanged.AddListener([&](bool p) { seen.push_back(p ? "pause" : "resume"); });
    runtime.Application().quitting.AddListener([&] { seen.push_back("quit"); });
    runtime.SetApplicationFocus(false);
    runtime.SetApplicationPause(true);
    runtime.SetApplicationPause(false);
    runtime.Quit();
    // The repeated call must raise no second event, so "quit" is expected once.
    runtime.Quit();
    EXPECT_EQ(seen, (std::vector<std::string>{"blur", "pause", "resume", "quit"}));
}

}  // namespace
}  // namespace engine
