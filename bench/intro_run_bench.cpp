// A whole headless run of `intro` with a key at retrace 3000: wall time
// against the virtual time it covers, and the peak memory of the process.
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

void IntroHeadlessRun(benchmark::State& state) {
  const std::string trace = "/tmp/intro-bench-trace.jsonl";
  double virtualUs = 0, wallUs = 0;
  long peakKb = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
      execl(INTRO_BINARY, INTRO_BINARY, "--headless", "--key", "3000", "--trace", trace.c_str(), nullptr);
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
  state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024;
}
BENCHMARK(IntroHeadlessRun)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
