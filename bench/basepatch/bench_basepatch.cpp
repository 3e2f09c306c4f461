// How long the patcher takes: a whole run on an eight-record BASE.DAT, and
// the one-byte-per-request backup of a 1 MiB BASE.DAT, end to end and through
// the file services alone; and the close of a backup of either size, which
// puts the file and its folder on the disk before the patch may start.
// The goals: 5 ms for the eight-record run, 1 s for the 1 MiB backup.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "platform/api/dos_files.h"
#include "tests/basepatch/program_runner.h"

namespace {

const fs::path kBasepatch = BASEPATCH_BINARY;

void RunRepeatedly(benchmark::State& state, size_t baseBytes, const char* key) {
  TempFolder folder;
  WriteBytes(folder / "BASE.DAT", std::string(baseBytes, 'B'));
  RunOptions options;
  options.input = key;
  long maxResident = 0;
  for (auto _ : state) {
    ProgramEnd end = RunPiped(kBasepatch, folder.path(), options);
    if (end.exitCode != 0) state.SkipWithError("basepatch failed");
    maxResident = std::max(maxResident, end.maxResidentKib);
  }
  state.counters["max_rss_KiB"] = static_cast<double>(maxResident);
}

void EightRecordRun(benchmark::State& state) { RunRepeatedly(state, 8 * 296, "3"); }
BENCHMARK(EightRecordRun)->Unit(benchmark::kMillisecond);

void OneMebibyteBackupRun(benchmark::State& state) { RunRepeatedly(state, 1 << 20, "1"); }
BENCHMARK(OneMebibyteBackupRun)->Unit(benchmark::kMillisecond)->Iterations(5);

// The copy loop of the backup on its own: one read and one write request per byte.
void OneByteRequests(benchmark::State& state) {
  TempFolder folder;
  WriteBytes(folder / "from", std::string(1 << 20, 'B'));
  for (auto _ : state) {
    FileHandle from, to;
    DosOpenFile((folder / "from").c_str(), &from);
    DosCreateFile((folder / "to").c_str(), &to);
    uint8_t byte;
    uint16_t read, written;
    do {
      DosReadFile(from, &byte, 1, &read);
      DosWriteFile(to, &byte, read, &written);
    } while (read == 1 && written == read);
    DosCloseFile(from);
    DosCloseFile(to);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) << 20);
}
BENCHMARK(OneByteRequests)->Unit(benchmark::kMillisecond)->Iterations(5);

// The close of a freshly written backup alone: what is still buffered is
// written, then the file and its folder are synced.
void BackupClose(benchmark::State& state) {
  TempFolder folder;
  const std::string bytes(static_cast<size_t>(state.range(0)), 'B');
  const std::string name = (folder / "BASE.BAK").string();
  for (auto _ : state) {
    state.PauseTiming();
    FileHandle backup;
    uint16_t written = 0;
    DosCreateFile(name.c_str(), &backup);
    for (size_t done = 0; done < bytes.size(); done += written) {
      uint16_t count = static_cast<uint16_t>(std::min<size_t>(bytes.size() - done, 32768));
      DosWriteFile(backup, reinterpret_cast<const uint8_t*>(bytes.data() + done), count, &written);
    }
    state.ResumeTiming();
    if (DosCloseFile(backup) != 0) state.SkipWithError("close failed");
  }
}
BENCHMARK(BackupClose)->Arg(8 * 296)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
