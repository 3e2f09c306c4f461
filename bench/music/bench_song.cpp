// How fast the emulated PC makes the song's sound: 60 s of virtual time of
// the player on the tick and the FM card rendering every sample, against
// real time; and, side by side, Debian's adplay rendering the same module
// with the same Nuked core to a file. Run by hand, not by ctest:
//   build/bench/music/bench_song
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "music/embedded_song.h"
#include "platform/api/hsc_player.h"
#include "platform/machine/machine.h"
#include "tests/support/child_process.h"

namespace {

constexpr uint64_t kVirtualSeconds = 60;

class SampleSink : public MachineObserver {
 public:
  void RetraceBegins(uint32_t) override {}
  void FmSamples(const int16_t* frames, size_t count) override {
    for (size_t i = 0; i < 2 * count; i += 64) checksum += frames[i];
    this->frames += count;
  }
  bool WantsFmSamples() const override { return true; }
  int64_t checksum = 0;
  uint64_t frames = 0;
};

void SongThroughTheMachine(benchmark::State& state) {
  static uint8_t song[6000];
  std::copy(EmbeddedSong, EmbeddedSong + kEmbeddedSongSize, song);
  SampleSink sink;
  for (auto _ : state) {
    SetMachineObserver(&sink);
    ResetMachine(MachineConfig{});
    HscPlayer(kHscStart, song, 0, 0);
    MachineBusyWait(kVirtualSeconds * 1'000'000'000);
    HscPlayer(kHscStop, nullptr, 0, 0);
    benchmark::DoNotOptimize(sink.checksum);
  }
  SetMachineObserver(nullptr);
  state.counters["x_real_time"] = benchmark::Counter(double(kVirtualSeconds) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["frames"] = double(sink.frames) / state.iterations();
}
BENCHMARK(SongThroughTheMachine)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// adplay plays the module once through (its end is where the order list
// goes back to the start) and writes it to a file at the card's rate.
void AdplayNukedToFile(benchmark::State& state) {
  std::string out = std::string(OUTPUT_DIR) + "/adplay_song.wav";
  const std::vector<std::string> command = {"adplay", "-e",    "nuked",   "-O",       "disk", "-d", out,
                                            "-f",     "49716", "--16bit", "--stereo", "-o",   "-q", SONG_MODULE};
  double seconds = 0;
  for (auto _ : state) {
    if (RunChild(command) != 0) {
      state.SkipWithError("adplay failed (Debian package adplay)");
      return;
    }
    FILE* f = std::fopen(out.c_str(), "rb");
    std::fseek(f, 0, SEEK_END);
    seconds += double(std::ftell(f) - 44) / (4.0 * 49716);
    std::fclose(f);
  }
  state.counters["x_real_time"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
  state.counters["audio_s"] = seconds / state.iterations();
}
BENCHMARK(AdplayNukedToFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
