// Cost of the frame loop per behaviour: one frame over N behaviours with an empty Update.
#include <benchmark/benchmark.h>

#include "engine/runtime/runtime.h"
#include "engine/scene/behaviour.h"

namespace {

class EmptyBehaviour final : public engine::Behaviour {
protected:
    void Update() override {}
};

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

}  // namespace
