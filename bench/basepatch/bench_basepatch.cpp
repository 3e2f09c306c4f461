// How long the patcher takes: a whole run on an eight-record BASE.DAT, and
// the one-byte-per-request backup of a 1 MiB BASE.DAT, end to end and through
// the file services alone; and the close of a backup of either size, which
// puts the file and its folder on the disk before the patch may start; and
// the backup of 40 MB on ext2 and on ext4. The goals: 5 ms for the
// eight-record run, 1 s for the 1 MiB backup, ext2 within 2x of ext4.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <string>

#include "platform/api/dos_files.h"
#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/patcher_options.h"

namespace {

void RunRepeatedly(benchmark::State& state, size_t baseBytes, const char* key) {
  TempFolder folder;
  WriteBytes(folder / "BASE.DAT", std::string(baseBytes, 'B'));
  const ChildOptions options = PatcherOptions(folder.path(), key);
  for (auto _ : state)
    if (RunPiped({BASEPATCH_BINARY}, options).exitCode != 0) state.SkipWithError("basepatch failed");
  rusage children{};
  getrusage(RUSAGE_CHILDREN, &children);
  state.counters["max_rss_KiB"] = static_cast<double>(children.ru_maxrss);
}

void EightRecordRun(benchmark::State& state) { RunRepeatedly(state, 8 * 296, "3"); }
BENCHMARK(EightRecordRun)->Unit(benchmark::kMillisecond);

void OneMebibyteBackupRun(benchmark::State& state) { RunRepeatedly(state, 1 << 20, "1"); }
BENCHMARK(OneMebibyteBackupRun)->Unit(benchmark::kMillisecond)->Iterations(5);

// A whole run with the backup of 40 MB, on a loop image of the file system
// made for it: ext2 cannot reserve room ahead, ext4 can. The goal: ext2
// within 2x of ext4. Only the superuser may mount the image.
void BackupOnLoopImage(benchmark::State& state, const std::string& type) {
  TempFolder folder;
  const fs::path image = folder / "drive.img", drive = folder / "drive";
  fs::create_directory(drive);
  WriteBytes(image, "");
  fs::resize_file(image, 160 << 20);
  if (RunChild({"mkfs." + type, "-q", "-F", image.string()}) != 0 ||
      RunChild({"mount", "-o", "loop", image.string(), drive.string()}) != 0) {
    state.SkipWithError("the image cannot be made or mounted here");
    return;
  }
  WriteBytes(drive / "BASE.DAT", std::string(40'000'000, 'B'));
  const ChildOptions options = PatcherOptions(drive, "1");
  for (auto _ : state) {
    if (RunPiped({BASEPATCH_BINARY}, options).exitCode != 0) state.SkipWithError("basepatch failed");
    state.PauseTiming();
    fs::remove(drive / "BASE.BAK");
    state.ResumeTiming();
  }
  RunChild({"umount", drive.string()});
}
BENCHMARK_CAPTURE(BackupOnLoopImage, ext2, std::string("ext2"))->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BackupOnLoopImage, ext4, std::string("ext4"))->Unit(benchmark::kMillisecond)->Iterations(3);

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
