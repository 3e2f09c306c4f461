// A whole headless run of `intro` with a key at retrace 3000 (48 s of
// virtual time): wall time against the virtual time it covers, and the peak
// memory of the process; alone, and recording the sound (--wav) or a video
// (--video .mp4 and .mkv), where `speed` is how many times real time the
// recording is made.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Virtual microseconds of the exit event, the last line of the trace.
double ExitTimeUs(const std::string& trace) {
  std::ifstream in(trace);
  std::string line, last;
  while (std::getline(in, line)) last = line;
  size_t at = last.find("\"t_us\":");
  return at == std::string::npos ? 0 : std::strtod(last.c_str() + at + 7, nullptr);
}

// The recording a run makes: none, the WAV, the two kinds of video.
const char* const kRecordings[][2] = {{nullptr, nullptr}, {"--wav", "/tmp/intro-bench.wav"},
                                      {"--video", "/tmp/intro-bench.mp4"}, {"--video", "/tmp/intro-bench.mkv"}};

void IntroHeadlessRun(benchmark::State& state) {
  const std::string trace = "/tmp/intro-bench-trace.jsonl";
  const char* const* recording = kRecordings[state.range(0)];
  state.SetLabel(recording[0] ? std::string(recording[0]) + " " + recording[1] : "no recording");
  double virtualUs = 0, wallUs = 0;
  long peakKb = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
      execl(INTRO_BINARY, INTRO_BINARY, "--headless", "--key", "3000", "--trace", trace.c_str(), recording[0],
            recording[1], nullptr);
      _exit(127);
    }
    int status;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    wallUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    peakKb = std::max(peakKb, usage.ru_maxrss);
    virtualUs += ExitTimeUs(trace);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("intro did not exit with 0");
  }
  state.counters["virtual_s"] = virtualUs / 1e6 / static_cast<double>(state.iterations());
  state.counters["wall_per_virtual"] = wallUs / virtualUs;
  state.counters["speed"] = virtualUs / wallUs;
  state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024;
}
BENCHMARK(IntroHeadlessRun)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
