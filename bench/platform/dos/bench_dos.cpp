// The DOS programs: their sizes, and INTRO.EXE's test build in DOSBox at
// cycles=3000 (a slow machine): the stack depths it reached and the work
// between two retrace waits. A pass of the frame loop must stay inside one
// frame for no frame of the loop to be lost. Run by hand:
// build/bench/platform/dos/bench_dos.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "tests/support/dosbox_runner.h"

namespace fs = std::filesystem;

namespace {

constexpr double kFrameUs = 1e6 / 70.086;
constexpr double kTimerHz = 1193182.0;
// The loop's passes: the preparation ends at about 190 seen retraces, the
// key comes at 300.
constexpr uint32_t kLoopFrom = 200, kKeyAt = 300;

void ReportSize(const char* name, const fs::path& file, double goalKb) {
  double kb = static_cast<double>(fs::file_size(file)) / 1024;
  std::printf("%-13s %8.1f KiB  (goal under %.0f KB)\n", name, kb, goalKb);
}

uint16_t Word(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

}  // namespace

int main() {
  ReportSize("INTRO.EXE", INTRO_EXE, 110);
  ReportSize("BASEPTCH.EXE", BASEPTCH_EXE, 8);

  DosBoxJob job;
  job.name = "passes_at_3000";
  job.files = {TEST_PROGRAMS_DIR "/INTROT.EXE"};
  job.cycles = "fixed 3000";
  job.command = "INTROT.EXE P K" + std::to_string(kKeyAt);
  DosBoxRun run = RunDosBox(job, RUNS_DIR);
  std::string log = run.File("PASS.LOG");
  if (run.exitCode != 0 || log.size() < 4) {
    std::fprintf(stderr, "bench_dos: the DOSBox run failed (exit %d)\n", run.exitCode);
    return 1;
  }
  std::printf("stack depth reached: %u of 4096 bytes (program), %u of 1024 (tick handler)\n", Word(log, 0), Word(log, 2));

  // Timer counts run at twice the clock in the BIOS's mode 3.
  std::vector<double> loop, others;
  for (size_t at = 4; at + 4 <= log.size(); at += 4) {
    double us = Word(log, at + 2) / 2 / kTimerHz * 1e6;
    uint32_t seen = Word(log, at);
    (seen >= kLoopFrom && seen < kKeyAt ? loop : others).push_back(us);
  }
  auto mean = [](const std::vector<double>& v) { double s = 0; for (double x : v) s += x; return s / v.size(); };
  double loopMax = *std::max_element(loop.begin(), loop.end());
  double othersMax = *std::max_element(others.begin(), others.end());
  std::printf("frame loop at cycles=3000: %zu passes, work %.0f us on average, %.0f us at most, of a %.0f us frame\n",
              loop.size(), mean(loop), loopMax, kFrameUs);
  std::printf("%s\n", loopMax < kFrameUs ? "every pass of the frame loop fits a frame"
                                          : "a pass of the frame loop does not fit a frame: frames are lost");
  std::printf("the other waits' steps (fades, title, flash, collapse; %zu): %.0f us on average, %.0f us at most\n",
              others.size(), mean(others), othersMax);
  return loopMax < kFrameUs ? 0 : 1;
}
