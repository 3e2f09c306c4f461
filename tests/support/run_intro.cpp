/*
 * Starts the intro as a child process in a temporary folder and gathers its files into an
 * IntroRun. Everything is read into memory before RunIntro returns, because the folder is removed
 * then. The dump helpers look up text cells by the 1-based columns and rows of TextCellOffset.
 */
#include "tests/support/run_intro.h"

#include <filesystem>

#include "platform/host/trace_file.h"
#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/text_screen.h"

#ifndef INTRO_BINARY
#error "INTRO_BINARY must name the intro executable"
#endif

namespace {

fs::path DumpFile(const fs::path& folder, size_t i) { return folder / ("dump" + std::to_string(i) + ".bin"); }

}  // namespace

IntroRun RunIntro(const std::vector<std::string>& arguments, const std::vector<std::string>& dumpPoints) {
  const TempFolder temp;
  const fs::path& folder = temp.path();
  const fs::path trace = folder / "trace.jsonl", output = folder / "output.txt";
  std::vector<std::string> argv = {INTRO_BINARY, "--headless", "--trace", trace.string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  // The points "70" and "exit" become dump0.bin and dump1.bin, so two points cannot share a file.
  for (size_t i = 0; i < dumpPoints.size(); ++i)
    argv.insert(argv.end(), {"--dump", dumpPoints[i] + ":" + DumpFile(folder, i).string()});
  IntroRun run;
  run.exitCode = RunChild(argv, {.output = output.string()});
  run.output = ReadBytes(output);
  run.traceText = ReadBytes(trace);
  run.trace = ReadTraceFile(trace.string());
  for (size_t i = 0; i < dumpPoints.size(); ++i) {
    run.dumpBytes.push_back(ReadBytes(DumpFile(folder, i)));
    // An entry is added before parsing, so dumps[i] and dumpBytes[i] belong to dumpPoints[i] even
    // if a file is missing.
    run.dumps.emplace_back();
    ParseMachineDump(run.dumpBytes.back(), run.dumps.back());
  }
  return run;
}

uint8_t DumpChar(const MachineDump& dump, int column, int row) { return dump.text[TextCellOffset(column, row)]; }

uint8_t DumpAttr(const MachineDump& dump, int column, int row) { return dump.text[TextCellOffset(column, row) + 1]; }

// Trailing blanks stay, unlike in TextRow, so the result has 80 characters.
std::string DumpRow(const MachineDump& dump, int row) {
  std::string characters;
  for (int column = 1; column <= 80; ++column) characters += static_cast<char>(DumpChar(dump, column, row));
  return characters;
}
