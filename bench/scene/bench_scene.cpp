// Host cost of the scene on the emulated PC: one frame-loop pass (band,
// rotation, pulse step, scroller, key test). The whole intro run is
// bench_intro's.
#include <benchmark/benchmark.h>

#include "platform/machine/machine.h"
#include "scene/scene_state.h"
#include "vga/vga.h"

namespace {

void BM_ScenePass(benchmark::State& state) {
  ResetMachine(MachineConfig{});
  SetGraphicsMode();
  PrepareScene();
  for (auto _ : state) RunScenePass();
  state.counters["retraces"] = TheMachine().clock.retracesBegun;
}
BENCHMARK(BM_ScenePass)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
