#include "tests/support/run_intro.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifndef INTRO_BINARY
#error "INTRO_BINARY must name the intro executable"
#endif

namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

MachineDump ParseDump(const std::string& bytes) {
  MachineDump dump;
  if (bytes.size() != 1 + 768 + 65536 + 4000 + 2) return dump;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data());
  dump.mode = p[0];
  dump.dac.assign(p + 1, p + 769);
  dump.window.assign(p + 769, p + 769 + 65536);
  dump.text.assign(p + 769 + 65536, p + 769 + 65536 + 4000);
  dump.cursorColumn = p[bytes.size() - 2];
  dump.cursorRow = p[bytes.size() - 1];
  return dump;
}

TraceEvent ParseEvent(const std::string& line) {
  TraceEvent e;
  e.line = line;
  e.tUs = static_cast<uint64_t>(e.Field("t_us"));
  e.retrace = static_cast<uint32_t>(e.Field("retrace"));
  size_t at = line.find("\"event\":\"");
  if (at != std::string::npos) e.event = line.substr(at + 9, line.find('"', at + 9) - at - 9);
  return e;
}

}  // namespace

std::string MachineDump::Row(int row) const {
  std::string s;
  for (int column = 1; column <= 80; ++column) s += static_cast<char>(Char(column, row));
  return s;
}

long TraceEvent::Field(const std::string& name) const {
  size_t at = line.find("\"" + name + "\":");
  if (at == std::string::npos) return -1;
  return std::strtol(line.c_str() + at + name.size() + 3, nullptr, 10);
}

IntroRun RunIntro(const std::vector<std::string>& arguments, const std::vector<std::string>& dumpPoints) {
  namespace fs = std::filesystem;
  char pattern[] = "/tmp/intro-run-XXXXXX";
  fs::path dir = mkdtemp(pattern);
  std::vector<std::string> argv = {INTRO_BINARY, "--headless", "--trace", (dir / "trace.jsonl").string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  for (size_t i = 0; i < dumpPoints.size(); ++i) {
    argv.push_back("--dump");
    argv.push_back(dumpPoints[i] + ":" + (dir / ("dump" + std::to_string(i) + ".bin")).string());
  }
  IntroRun run;
  pid_t pid = fork();
  if (pid == 0) {
    FILE* err = std::freopen((dir / "stderr.txt").c_str(), "w", stderr);
    (void)err;
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.stderrText = ReadFile(dir / "stderr.txt");
  run.traceText = ReadFile(dir / "trace.jsonl");
  std::istringstream lines(run.traceText);
  for (std::string line; std::getline(lines, line);) run.trace.push_back(ParseEvent(line));
  for (size_t i = 0; i < dumpPoints.size(); ++i) {
    run.dumpBytes.push_back(ReadFile(dir / ("dump" + std::to_string(i) + ".bin")));
    run.dumps.push_back(ParseDump(run.dumpBytes.back()));
  }
  fs::remove_all(dir);
  return run;
}

std::vector<std::string> EventNames(const IntroRun& run) {
  std::vector<std::string> names;
  for (const TraceEvent& e : run.trace) names.push_back(e.event);
  return names;
}
