#include "tests/support/dosbox_runner.h"

#include <chrono>
#include <cstdlib>
#include <sstream>

#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/text_screen.h"

namespace {

// DOSBox runs in real time; a run that takes longer than this has hung.
constexpr int kTimeoutSeconds = 90;

// `if errorlevel N` holds for codes N and above, so the chain asks from
// 255 down; each answer jumps to a label of its own, because a redirection
// in an `if` that does not hold still truncates its file in DOSBox 0.74.
std::string BatchFile(const DosBoxJob& job) {
  std::ostringstream batch;
  batch << "@echo off\r\n";
  for (const std::string& command : job.setupCommands) batch << command << "\r\n";
  batch << job.command << "\r\n";
  for (int code = 255; code >= 1; --code) batch << "if errorlevel " << code << " goto c" << code << "\r\n";
  batch << "echo 0 >C:\\RC.TXT\r\ngoto end\r\n";
  for (int code = 255; code >= 1; --code) batch << ":c" << code << "\r\necho " << code << " >C:\\RC.TXT\r\ngoto end\r\n";
  batch << ":end\r\n";
  return batch.str();
}

std::string Configuration(const DosBoxJob& job, const fs::path& drive) {
  std::ostringstream conf;
  conf << "[dosbox]\nmachine=" << job.machine << "\nmemsize=16\n"
       << "[cpu]\ncore=normal\ncycles=" << job.cycles << "\n"
       << "[mixer]\nnosound=false\n"
       << "[autoexec]\n"
       << "mount c \"" << drive.string() << "\" " << job.mountOptions << "\n";
  if (!job.floppyImage.empty()) conf << "imgmount a \"" << job.floppyImage.string() << "\" -t floppy\n";
  conf << "c:\ncall RUN.BAT\nexit\n";
  return conf.str();
}

}  // namespace

std::string DosBoxRun::File(const std::string& name) const { return ReadBytes(folder / "c" / name); }

fs::path FreshRunFolder(const fs::path& runs, const std::string& name) {
  const fs::path folder = runs / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

DosBoxRun RunDosBox(const DosBoxJob& job, const fs::path& runs) {
  DosBoxRun run;
  run.folder = FreshRunFolder(runs, job.name);
  fs::path drive = run.folder / "c";
  fs::create_directories(drive);
  for (const fs::path& file : job.files) fs::copy_file(file, drive / file.filename());
  for (const auto& [name, bytes] : job.writtenFiles) WriteBytes(drive / name, bytes);
  WriteBytes(drive / "RUN.BAT", BatchFile(job));
  WriteBytes(run.folder / "dosbox.conf", Configuration(job, drive));
  // HOME is the run's folder: DOSBox writes its own settings file there.
  ChildOptions options;
  options.set = {"HOME=" + run.folder.string(), "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
  options.output = (run.folder / "dosbox.log").string();
  pid_t dosbox = StartChild({DOSBOX, "-conf", (run.folder / "dosbox.conf").string(), "-exit"}, options);
  if (dosbox >= 0 && !WaitForChild(dosbox, std::chrono::seconds(kTimeoutSeconds))) StopChild(dosbox);
  std::string answer = run.File("RC.TXT");
  if (!answer.empty()) run.exitCode = std::atoi(answer.c_str());
  return run;
}

DosDump ParseDosDump(const std::string& bytes) {
  DosDump dump;
  constexpr size_t kSize = 1 + 768 + 65536 + 4000 + 2;
  if (bytes.size() != kSize) return dump;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data());
  dump.mode = p[0];
  dump.dac.assign(p + 1, p + 769);
  dump.window.assign(p + 769, p + 769 + 65536);
  dump.text.assign(p + 769 + 65536, p + 769 + 65536 + 4000);
  dump.cursorColumn = p[kSize - 2];
  dump.cursorRow = p[kSize - 1];
  dump.valid = true;
  return dump;
}

std::string DosDump::Row(int row) const { return TextRow(text.data(), row); }

std::string DosDump::Screen() const {
  std::string screen;
  for (int row = 1; row <= 25; ++row) screen += Row(row) + "\n";
  return screen;
}
