// The help and the manual pages. The intro's help fits 80 columns, and the
// manual pages say what --help says: every entry of the help (an option, a
// key, an exit code) stands in the page as a .TP paragraph with the same
// words, and the page lists nothing the help does not. The host basepatch
// answers --help and --version before the program runs, and patches nothing
// then.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/files.h"

namespace {

using Entries = std::map<std::string, std::string>;  // term: meaning

std::string HelpOf(const char* program) {
  const TempFolder folder;
  const fs::path output = folder / "help.txt";
  EXPECT_EQ(RunChild({program, "--help"}, {.output = output.string(), .errors = "/dev/null"}), 0) << program;
  return ReadBytes(output);
}

// "  TERM   MEANING": the term ends at the first run of two spaces; a
// meaning too long for one line goes on in lines that start with spaces
// alone up to its column.
Entries HelpEntries(const std::string& help) {
  Entries entries;
  std::string* meaning = nullptr;
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("  ", 0) != 0) {
      meaning = nullptr;
      continue;
    }
    size_t text = line.find_first_not_of(' ');
    if (text > 2 && meaning) {
      *meaning += " " + line.substr(text);
      continue;
    }
    size_t gap = line.find("  ", 2);
    meaning = &entries[line.substr(2, gap - 2)];
    *meaning = line.substr(line.find_first_not_of(' ', gap));
  }
  return entries;
}

// The text a roff line shows: font changes dropped, \- as a hyphen.
std::string Shown(std::string line) {
  std::string out;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == 'f') {
      i += 2;
      continue;
    }
    if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '-') ++i;
    out += line[i];
  }
  return out;
}

// Each .TP paragraph of the sections the help has too: its first line the
// term, the lines after it the meaning.
Entries ManEntries(const std::string& file) {
  std::ifstream in(file);
  Entries entries;
  std::string term, meaning;
  bool inHelpSection = false, inParagraph = false, termLine = false;
  auto finish = [&] {
    if (inParagraph && !term.empty()) entries[term] = meaning;
    term.clear(), meaning.clear();
  };
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(".", 0) == 0) {
      finish();
      if (line.rfind(".SH ", 0) == 0) inHelpSection = line == ".SH OPTIONS" || line == ".SH KEYS" || line == ".SH EXIT STATUS";
      inParagraph = termLine = inHelpSection && line == ".TP";
      continue;
    }
    if (!inParagraph) continue;
    if (termLine) term = Shown(line), termLine = false;
    else meaning += (meaning.empty() ? "" : " ") + Shown(line);
  }
  finish();
  return entries;
}

TEST(ManPages, SayWhatTheHelpSays) {
  struct Program {
    const char* binary;
    const char* page;
    bool wrapped;  // in lines of at most 80 columns
  } programs[] = {{INTRO_BINARY, MAN_DIR "/vurkpent-intro.6", true}, {BASEPATCH_BINARY, MAN_DIR "/vurkpent-basepatch.1", false}};
  for (const Program& program : programs) {
    SCOPED_TRACE(program.page);
    std::string text = HelpOf(program.binary);
    std::istringstream lines(text);
    for (std::string line; program.wrapped && std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
    Entries help = HelpEntries(text);
    Entries page = ManEntries(program.page);
    EXPECT_GT(help.size(), 3u);
    for (const auto& [term, meaning] : help) {
      auto found = page.find(term);
      if (found == page.end()) {
        ADD_FAILURE() << "the page lacks '" << term << "'";
        continue;
      }
      EXPECT_EQ(found->second, meaning) << term;
    }
    for (const auto& [term, meaning] : page)
      if (!help.count(term)) ADD_FAILURE() << "the help lacks '" << term << "'";
  }
}

TEST(BasepatchFrontEnd, AnswersHelpAndVersionBeforeTheProgramAndPatchesNothing) {
  const TempFolder dir;
  std::string records(8 * 296, '\x5A');
  WriteBytes(dir / "BASE.DAT", records);
  struct Case {
    std::vector<std::string> arguments;
    const char* output;
    int exitCode;
    const char* begins;
  } cases[] = {{{"--help"}, "out.txt", 0, "usage: basepatch\n"},
               {{"ignored", "-h"}, "out.txt", 0, "usage: basepatch\n"},
               {{"--version"}, "out.txt", 0, "basepatch 1."},
               {{"--help"}, "/dev/full", 1, ""}};
  for (const Case& c : cases) {
    const std::string named = c.arguments.back();
    std::vector<std::string> argv = {BASEPATCH_BINARY};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    EXPECT_EQ(RunChild(argv, {.output = c.output, .errors = "err.txt", .directory = dir.path().string()}), c.exitCode)
        << named;
    std::string text = ReadBytes(dir / (std::string(c.output) == "out.txt" ? "out.txt" : "err.txt"));
    if (c.exitCode == 0) {
      EXPECT_EQ(text.rfind(c.begins, 0), 0u) << named << ": " << text;
    } else {
      EXPECT_EQ(text, "basepatch: cannot write 'standard output': No space left on device\n");
    }
    EXPECT_FALSE(fs::exists(dir / "BASE.BAK")) << named;
    EXPECT_EQ(ReadBytes(dir / "BASE.DAT"), records) << named;
  }
}

}  // namespace
