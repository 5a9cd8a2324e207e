// Cost of routines: starting 10,000 (each runs to its first wait) and resuming 10,000 once per frame.
#include <benchmark/benchmark.h>

#include "engine/log/log.h"
#include "engine/routine/routine_scheduler.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/behaviour.h"

namespace {

class Host final : public engine::Behaviour {};

// Never finishes by itself, so the number of live routines stays constant until they are stopped.
engine::Routine EveryFrame() {
    for (;;) co_await engine::WaitNextFrame{};
}

constexpr int kRoutines = 10000;

void BM_StartRoutines(benchmark::State& state) {
    engine::Runtime runtime;
    engine::Runtime::Scope scope(runtime);
    Host* host = engine::GameObject::Create("host")->AddComponent<Host>();
    runtime.Tick(1.0f / 60.0f);
    for (auto _ : state) {
        for (int i = 0; i < kRoutines; ++i)
            benchmark::DoNotOptimize(engine::StartRoutine(host, EveryFrame()));
        state.PauseTiming();
        // Stopping the batch off the clock keeps 10,000 more routines from piling up with each
        // iteration.
        engine::StopAllRoutines(host);
        runtime.Tick(1.0f / 60.0f);
        state.ResumeTiming();
    }
    // Inverted rate in seconds per routine: an iteration of 2 ms gives 0.002 / 10,000 = 2e-7, or
    // 200 ns.
    state.counters["ns_per_routine"] =
        benchmark::Counter(static_cast<double>(kRoutines),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StartRoutines)->Unit(benchmark::kMicrosecond);

void BM_ResumeRoutinesEachFrame(benchmark::State& state) {
    engine::Runtime runtime;
    engine::Runtime::Scope scope(runtime);
    Host* host = engine::GameObject::Create("host")->AddComponent<Host>();
    // Started outside the timed loop, so the cost of starting is left out. The handles are not
    // needed, as nothing stops a single routine.
    for (int i = 0; i < kRoutines; ++i) (void)engine::StartRoutine(host, EveryFrame());
    runtime.Tick(1.0f / 60.0f);
    // One iteration is one whole frame, so the figure per routine also carries its share of the
    // frame's other work.
    for (auto _ : state) runtime.Tick(1.0f / 60.0f);
    state.counters["ns_per_routine"] =
        benchmark::Counter(static_cast<double>(kRoutines),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ResumeRoutinesEachFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
