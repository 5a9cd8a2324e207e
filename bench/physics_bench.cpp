// One physics step and one raycast through our wrapper against the same scene built on Bullet
// directly: 50 awake bodies (boxes, spheres, capsules) on a ground box.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace {

constexpr int kBodies = 50;
constexpr float kStep = 0.02f;
constexpr int kRays = 256;

// Lays the bodies out in two layers of 5 x 5, 2 apart in x and z and 1.2 apart in height. Body 37
// has column 37 % 5 = 2, row (37 / 5) % 5 = 2 and layer 37 / 25 = 1, so it starts at (0, 1.8, 0).
// Both scenes take their start positions from here, which keeps them comparable.
engine::Vec3 BodyPosition(int i) {
    return {-4.0f + 2.0f * static_cast<float>(i % 5), 0.6f + 1.2f * static_cast<float>(i / 25),
            -4.0f + 2.0f * static_cast<float>((i / 5) % 5)};
}

// The fixed seed gives both raycast benchmarks the same rays. They start at y = 20 and spread to 6
// on either side, wider than the grid's 4, so some can pass the bodies and reach the ground.
std::vector<engine::Ray> MakeRays() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-6.0f, 6.0f);
    std::vector<engine::Ray> rays;
    for (int i = 0; i < kRays; ++i)
        rays.emplace_back(engine::Vec3(spread(random), 20.0f, spread(random)), -engine::axis::Up);
    return rays;
}

// The members below are built before the constructor body runs, so the runtime, its scope and the
// world are in place when the first object is created. They must stay in that order, as the later
// two are made from the runtime.
struct WrapperScene {
    WrapperScene() {
        engine::Log::SetConsoleEnabled(false);
        engine::GameObject* ground = engine::GameObject::Create("ground");
        ground->GetTransform()->SetPosition({0.0f, -0.5f, 0.0f});
        // Full edge lengths, where Bullet's box in RawScene takes half of them. With the centre at
        // y = -0.5 the top face lies at y = 0.
        ground->AddComponent<engine::BoxCollider>()->SetSize({40.0f, 1.0f, 40.0f});
        for (int i = 0; i < kBodies; ++i) {
            engine::GameObject* go = engine::GameObject::Create("body");
            go->GetTransform()->SetPosition(BodyPosition(i));
            // The shape follows from i % 3: 17 boxes, 17 spheres and 16 capsules. The colliders
            // keep their default sizes, so the numbers in RawScene have to match those defaults.
            switch (i % 3) {
                case 0:
                    go->AddComponent<engine::BoxCollider>();
                    break;
                case 1:
                    go->AddComponent<engine::SphereCollider>();
                    break;
                default:
                    go->AddComponent<engine::CapsuleCollider>()->SetDirection(
                        engine::CapsuleCollider::Direction::X);
            }
            auto* body = go->AddComponent<engine::Rigidbody>();
            body->SetSleepThreshold(0.0f);  // awake throughout
            // RawScene sets no damping and Bullet's default is zero, so drag is cleared here to
            // keep the motion alike.
            body->SetAngularDrag(0.0f);
        }
        // 100 steps of 0.02 are 2 simulated seconds. RawScene must settle for the same number, or
        // the timed windows would differ.
        for (int i = 0; i < 100; ++i) world.Simulate(kStep);  // settled into contact
    }
    engine::Runtime runtime;
    engine::Runtime::Scope scope{runtime};
    engine::PhysicsWorld& world = engine::PhysicsWorld::Of(runtime);
};

struct RawScene {
    RawScene() {
        // Bullet's own default is -10, so the value is set before the bodies are added and take it
        // over.
        world.setGravity(btVector3(0, -9.81f, 0));
        // Mass 0 makes the ground a static body.
        AddBody(std::make_unique<btBoxShape>(btVector3(20, 0.5f, 20)), 0.0f, btVector3(0, -0.5f, 0));
        for (int i = 0; i < kBodies; ++i) {
            std::unique_ptr<btCollisionShape> shape;
            switch (i % 3) {
                case 0:
                    shape = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
                    break;
                case 1:
                    shape = std::make_unique<btSphereShape>(0.5f);
                    break;
                default:
                    // Bullet's height is the distance between the cap centres, so the whole
                    // capsule is 0.5 + 1 + 0.5 = 2 long.
                    shape = std::make_unique<btCapsuleShapeX>(0.5f, 1.0f);
            }
            const engine::Vec3 p = BodyPosition(i);
            btRigidBody* body = AddBody(std::move(shape), 1.0f, btVector3(p.x, p.y, p.z));
            // Counterpart of the zero sleep threshold in WrapperScene: a body that fell asleep
            // would make the steps cheaper on this side only.
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        // With 0 as the maximum of substeps Bullet advances by exactly the given time in one step,
        // without accumulating or interpolating.
        for (int i = 0; i < 100; ++i) world.stepSimulation(kStep, 0, kStep);
    }
    // The bodies are declared after the world and so are destroyed before it. Taking them out
    // first keeps the world from reaching freed bodies in its own destructor.
    ~RawScene() {
        for (auto& body : bodies) world.removeRigidBody(body.get());
    }
    // Bullet keeps plain pointers to the shape and the body, so ownership stays in the two
    // vectors. The returned pointer survives their growth, since only the unique_ptrs move.
    btRigidBody* AddBody(std::unique_ptr<btCollisionShape> shape, float mass, const btVector3& position) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
        // Without a motion state the body takes its start position from m_startWorldTransform, set
        // next.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        info.m_startWorldTransform.setOrigin(position);
        info.m_friction = 0.5f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        shapes.push_back(std::move(shape));
        world.addRigidBody(bodies.back().get());
        return bodies.back().get();
    }
    // Declaration order matters: the world holds pointers to the four objects above it, and the
    // shapes outlive the bodies that use them.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

// Each iteration steps the same window (steps 100 to 199 after the drop) of a fresh scene, so
// both sides time the same work however many iterations they run.
constexpr int kWindow = 100;

// Building, settling and destroying the scene happen while the clock is paused, so only the
// kWindow calls of step are timed.
template <class Scene, class StepFn>
void StepWindow(benchmark::State& state, StepFn step) {
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>();
        state.ResumeTiming();
        for (int i = 0; i < kWindow; ++i) step(*scene);
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    // The rate counts kWindow steps per iteration and is then inverted: 10 iterations in 0.5 s are
    // 1000 steps, or 0.0005 s per step.
    state.counters["seconds_per_step"] =
        benchmark::Counter(static_cast<double>(kWindow),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_StepWrapper(benchmark::State& state) {
    StepWindow<WrapperScene>(state, [](WrapperScene& scene) { scene.world.Simulate(kStep); });
}
BENCHMARK(BM_StepWrapper)->Unit(benchmark::kMillisecond);

void BM_StepRawBullet(benchmark::State& state) {
    StepWindow<RawScene>(state, [](RawScene& scene) { scene.world.stepSimulation(kStep, 0, kStep); });
}
BENCHMARK(BM_StepRawBullet)->Unit(benchmark::kMillisecond);

// Whole frames of the runtime at the fixed rate, for comparison with the bare step.
void BM_FrameWrapper(benchmark::State& state) {
    StepWindow<WrapperScene>(state, [](WrapperScene& scene) { scene.runtime.Tick(kStep); });
}
BENCHMARK(BM_FrameWrapper)->Unit(benchmark::kMillisecond);

void BM_RaycastWrapper(benchmark::State& state) {
    WrapperScene scene;
    const auto rays = MakeRays();
    std::size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        // The index wraps, so iteration 256 casts ray 0 again. The scene is not stepped here and
        // the bodies stay put.
        hits += scene.world.Raycast(rays[i++ % rays.size()], 100.0f).has_value() ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastWrapper);

void BM_RaycastRawBullet(benchmark::State& state) {
    RawScene scene;
    const auto rays = MakeRays();
    std::size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const engine::Ray& ray = rays[i++ % rays.size()];
        const btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
        // Bullet wants two end points, so the direction is scaled to the same reach of 100 that
        // the wrapper is given.
        const btVector3 to = from + btVector3(ray.direction.x, ray.direction.y, ray.direction.z) * 100.0f;
        // Made anew for each ray, because it keeps the closest hit so far and would cut the next
        // ray short.
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        scene.world.rayTest(from, to, callback);
        hits += callback.hasHit() ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastRawBullet);

}  // namespace
