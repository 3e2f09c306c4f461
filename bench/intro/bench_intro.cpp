// A whole headless run of `intro` with a key at retrace 3000 (48 s of
// virtual time): wall time against the virtual time it covers, and the peak
// memory of the case's own runs. Without the FM chip, with it (its sound is
// made only for a recording), and recording the sound (--wav) or a video
// (--video .mp4 and .mkv), where `speed` is how many times real time the
// recording is made.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/run_intro.h"

namespace {

// The virtual time of a run: its exit event's.
double VirtualSeconds(const IntroRun& run) {
  for (const TraceEvent& event : run.trace)
    if (event.kind == TraceKind::Exit) return event.timeUs / 1e6;
  return 0;
}

struct Case {
  const char* label;
  std::vector<std::string> options;
  const char* recording = nullptr;  // the file the last option names, in a folder of the case's own
};
const Case kCases[] = {{"no FM chip", {"--no-fm"}},
                       {"FM chip, no recording", {}},
                       {"--wav", {"--wav"}, "intro.wav"},
                       {"--video .mp4", {"--video"}, "intro.mp4"},
                       {"--video .mkv", {"--video"}, "intro.mkv"}};

void IntroHeadlessRun(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  const TempFolder folder;
  std::vector<std::string> options = {"--key", "3000"};
  options.insert(options.end(), c.options.begin(), c.options.end());
  if (c.recording) options.push_back((folder / c.recording).string());
  state.SetLabel(c.label);
  const IntroRun traced = RunIntro(options);
  const double virtualSeconds = VirtualSeconds(traced);
  if (traced.exitCode != 0 || virtualSeconds == 0) return state.SkipWithError("intro did not exit with 0");
  // The timed runs write no trace.
  std::vector<std::string> argv = {INTRO_BINARY, "--headless"};
  argv.insert(argv.end(), options.begin(), options.end());
  // Each run's own peak, not the children's total, which would be the
  // largest of every run before it.
  long peakKb = 0;
  for (auto _ : state) {
    rusage usage{};
    if (RunChildMeasured(argv, usage) != 0) return state.SkipWithError("intro did not exit with 0");
    peakKb = std::max(peakKb, usage.ru_maxrss);
  }
  state.counters["virtual_s"] = virtualSeconds;
  state.counters["wall_per_virtual"] =
      benchmark::Counter(virtualSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["speed"] = benchmark::Counter(virtualSeconds, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024;
}
BENCHMARK(IntroHeadlessRun)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
