// Cost of the frame loop per behaviour: one frame over N behaviours with an empty Update, and
// one frame over N behaviours of which only a few override anything.
#include <benchmark/benchmark.h>

#include "engine/runtime/runtime.h"
#include "engine/scene/behaviour.h"

namespace {

class EmptyBehaviour final : public engine::Behaviour {
protected:
    void Update() override {}
};

// Overrides no frame call: the loop should not visit it.
class IdleBehaviour final : public engine::Behaviour {};

void BM_FrameWithEmptyBehaviours(benchmark::State& state) {
    engine::Runtime runtime;
    engine::Runtime::Scope scope(runtime);
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) engine::GameObject::Create("b")->AddComponent<EmptyBehaviour>();
    runtime.Tick(1.0f / 60.0f);
    for (auto _ : state) runtime.Tick(1.0f / 60.0f);
    state.counters["ns_per_behaviour"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithEmptyBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

// range(0) behaviours, of which every hundredth overrides Update and the rest override nothing.
void BM_FrameWithFewUpdatingBehaviours(benchmark::State& state) {
    engine::Runtime runtime;
    engine::Runtime::Scope scope(runtime);
    const auto count = static_cast<int>(state.range(0));
    int updating = 0;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* object = engine::GameObject::Create("b");
        if (i % 100 == 0) {
            object->AddComponent<EmptyBehaviour>();
            ++updating;
        } else {
            object->AddComponent<IdleBehaviour>();
        }
    }
    runtime.Tick(1.0f / 60.0f);
    for (auto _ : state) runtime.Tick(1.0f / 60.0f);
    state.counters["updating"] = updating;
}
BENCHMARK(BM_FrameWithFewUpdatingBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
