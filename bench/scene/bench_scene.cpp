// Host cost of the scene on the emulated PC: one frame-loop pass (band,
// rotation, pulse step, scroller, key test), and a whole headless intro run
// against the virtual time it covers.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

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

// The virtual time of a run: the exit event's time in the trace.
double VirtualSeconds(const std::string& trace) {
  std::ifstream in(trace);
  double seconds = 0;
  for (std::string line; std::getline(in, line);)
    if (line.find("\"event\":\"exit\"") != std::string::npos) seconds = std::stod(line.substr(line.find("\"t_us\":") + 7)) / 1e6;
  return seconds;
}

// `intro --headless --key 3000` to its exit; with the argument 1 the FM chip
// is emulated too (the sound is made, though nothing plays it).
void BM_IntroHeadlessRun(benchmark::State& state) {
  const std::string options = state.range(0) ? "" : " --no-fm";
  const std::string command = std::string(INTRO_BINARY) + " --headless --key 3000" + options;
  const std::string trace = "/tmp/bench_scene_trace.json";
  if (std::system((command + " --trace " + trace + " > /dev/null").c_str()) != 0) return state.SkipWithError("intro failed");
  const double virtualSeconds = VirtualSeconds(trace);
  std::remove(trace.c_str());
  for (auto _ : state)
    if (std::system((command + " > /dev/null").c_str()) != 0) return state.SkipWithError("intro failed");
  rusage children{};
  getrusage(RUSAGE_CHILDREN, &children);
  state.counters["virtual_s"] = virtualSeconds;
  state.counters["host_per_virtual"] =
      benchmark::Counter(virtualSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["peak_rss_MB"] = double(children.ru_maxrss) / 1024;
}
BENCHMARK(BM_IntroHeadlessRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
