// A whole headless run of `intro` with a key at retrace 3000: wall time
// against the virtual time it covers, and the peak memory of the process.
// With the argument 1 the FM chip is emulated too (its sound is made, though
// nothing plays it); with 0 the machine has none.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/run_intro.h"

namespace {

// The virtual time of a run: its exit event's.
double VirtualSeconds(const IntroRun& run) {
  for (const TraceEvent& event : run.trace)
    if (event.kind == TraceKind::Exit) return event.timeUs / 1e6;
  return 0;
}

void IntroHeadlessRun(benchmark::State& state) {
  std::vector<std::string> options = {"--key", "3000"};
  if (state.range(0) == 0) options.push_back("--no-fm");
  const IntroRun traced = RunIntro(options);
  const double virtualSeconds = VirtualSeconds(traced);
  if (traced.exitCode != 0 || virtualSeconds == 0) return state.SkipWithError("intro did not exit with 0");
  // The timed runs write no trace.
  std::vector<std::string> argv = {INTRO_BINARY, "--headless"};
  argv.insert(argv.end(), options.begin(), options.end());
  for (auto _ : state)
    if (RunChild(argv) != 0) return state.SkipWithError("intro did not exit with 0");
  rusage children{};
  getrusage(RUSAGE_CHILDREN, &children);
  state.counters["virtual_s"] = virtualSeconds;
  state.counters["wall_per_virtual"] =
      benchmark::Counter(virtualSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["peak_MB"] = static_cast<double>(children.ru_maxrss) / 1024;
}
BENCHMARK(IntroHeadlessRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
