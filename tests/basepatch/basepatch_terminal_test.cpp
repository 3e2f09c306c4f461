// The patcher on a pseudo-terminal: colours, the key read without echo in raw
// mode, escape sequences taken whole, Ctrl-C, signals, and the terminal's
// mode given back on every way out.
#include <gtest/gtest.h>
#include <signal.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/basepatch_output.h"
#include "program_runner.h"

namespace {

const fs::path kBasepatch = BASEPATCH_BINARY;

struct Cell {
  char character;
  std::string colours;  // the SGR parameters in force, "" before any
};

// The printable characters with the colours they were written in, and the
// output with the colour sequences taken out and line ends as "\n".
struct Screen {
  std::vector<Cell> cells;
  std::vector<std::string> sequences;
  std::string text;
};

Screen Parse(const std::string& output) {
  Screen screen;
  std::string colours;
  for (size_t i = 0; i < output.size(); ++i) {
    if (output.compare(i, 2, "\x1b[") == 0) {
      size_t end = output.find('m', i);
      colours = output.substr(i + 2, end - i - 2);
      screen.sequences.push_back(colours);
      i = end;
      continue;
    }
    if (output[i] == '\r') continue;
    screen.text += output[i];
    if (output[i] != '\n') screen.cells.push_back({output[i], colours});
  }
  return screen;
}

const std::string kBaseFile(kEightRecords, 'B');

TEST(Terminal, CreditLineColoursAndTheKeyIsNotEchoed) {
  TempFolder folder;
  WriteBytes(folder / "BASE.DAT", kBaseFile);
  PtySession session(kBasepatch, folder.path());
  ASSERT_TRUE(session.WaitForKeyWait());
  session.Type("3");
  ProgramEnd end = session.Finish();

  EXPECT_EQ(end.exitCode, 0);
  Screen screen = Parse(end.output);
  EXPECT_EQ(screen.text, UpToAnswer(3) + kBackupLine + kPatchedLines);
  // DOS colours as ANSI: 1 blue 34, 4 red 31, 7 light grey 37, 8 dark grey 90,
  // 11 light cyan 96, 12 light red 91, 15 white 97; all on the terminal's own
  // background (49), which stands for the one the user had.
  const std::map<int, std::string> ansi = {{1, "34;49"}, {4, "31;49"},  {7, "37;49"}, {8, "90;49"},
                                           {11, "96;49"}, {12, "91;49"}, {15, "97;49"}};
  const int credit[42] = {8, 7, 15, 15, 15, 8, 7, 15, 15, 15, 15, 8, 7,  15, 15, 15, 8, 7,  15, 15, 8,
                          7, 15, 15, 15, 8, 7, 15, 4,  12, 15, 15, 15, 15, 15, 12, 4, 15, 1, 11, 15, 11};
  ASSERT_GE(screen.cells.size(), 42u);
  for (size_t i = 0; i < 42; ++i) {
    EXPECT_EQ(screen.cells[i].character, kCreditLine[i]) << i;
    EXPECT_EQ(screen.cells[i].colours, ansi.at(credit[i])) << "position " << i;
  }
  for (size_t i = 42; i < screen.cells.size(); ++i) EXPECT_EQ(screen.cells[i].colours, "97;49") << i;
  for (size_t i = 1; i < screen.sequences.size(); ++i) EXPECT_NE(screen.sequences[i], screen.sequences[i - 1]);
  EXPECT_TRUE(end.output.ends_with("\x1b[0m")) << "colours reset at the end";
  EXPECT_TRUE(SameMode(session.SlaveMode(), session.InitialMode()));
}

struct TypedKey {
  const char* name;
  std::string bytes;
  int number;
};

void PrintTo(const TypedKey& key, std::ostream* out) { *out << key.name; }

class TerminalKey : public testing::TestWithParam<TypedKey> {};

// Without BASE.DAT, so that only the answer and what is left unread matter.
TEST_P(TerminalKey, ReadsAsItsNumberAndLeavesNothingUnread) {
  const TypedKey& key = GetParam();
  TempFolder folder;
  PtySession session(kBasepatch, folder.path(), {"NO_COLOR=1"});
  ASSERT_TRUE(session.WaitForKeyWait());
  session.Type(key.bytes);
  ProgramEnd end = session.Finish();

  std::string expected = UpToAnswer(key.number) + kNoBaseFileBlock;
  if (key.number < 1 || key.number > 8) expected += kWrongNumberBlock;
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_EQ(end.output.find('\x1b'), std::string::npos) << "no colours under NO_COLOR";
  EXPECT_EQ(Parse(end.output).text, expected);
  EXPECT_EQ(session.UnreadInput(), 0);
  EXPECT_TRUE(SameMode(session.SlaveMode(), session.InitialMode()));
}

INSTANTIATE_TEST_SUITE_P(Keys, TerminalKey,
                         testing::Values(TypedKey{"Digit", "5", 5}, TypedKey{"Letter", "q", 0},
                                         TypedKey{"Enter", "\r", 0}, TypedKey{"LoneEscape", "\x1b", 0},
                                         TypedKey{"F1", "\x1bOP", 0}, TypedKey{"CursorUp", "\x1b[A", 0},
                                         TypedKey{"F5", "\x1b[15~", 0}, TypedKey{"CtrlRight", "\x1b[1;5C", 0},
                                         TypedKey{"ConsoleF1", "\x1b[[A", 0}, TypedKey{"AltDigit", "\x1b" "4", 0},
                                         TypedKey{"TwoByteCharacter", "\xc3\xa9", 0},
                                         TypedKey{"ThreeByteCharacter", "\xe2\x82\xac", 0},
                                         TypedKey{"FourByteCharacter", "\xf0\x9f\x99\x82", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ctrl-C is Ctrl-Break: "^C", a line end, exit code 255, and the keys typed
// after it are dropped with the keyboard buffer.
TEST(Terminal, CtrlCAtThePromptEndsWith255) {
  TempFolder folder;
  WriteBytes(folder / "BASE.DAT", kBaseFile);
  PtySession session(kBasepatch, folder.path());
  ASSERT_TRUE(session.WaitForKeyWait());
  session.Type("\x03" "77");
  ProgramEnd end = session.Finish();

  EXPECT_EQ(end.exitCode, 255);
  std::string text = Parse(end.output).text;
  EXPECT_TRUE(text.ends_with("Which base do you want to patch? (1-8) :^C\n")) << text;
  EXPECT_EQ(session.UnreadInput(), 0);
  EXPECT_TRUE(SameMode(session.SlaveMode(), session.InitialMode()));
  EXPECT_EQ(ReadBytes(folder / "BASE.DAT"), kBaseFile);
  EXPECT_FALSE(fs::exists(folder / "BASE.BAK"));
}

// A signal that ends the program while it waits for the key gives the
// terminal back as it was, whichever it is; SIGINT is Ctrl-Break.
TEST(Terminal, SignalsWhileWaitingRestoreTheMode) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGSEGV, SIGRTMIN}) {
    SCOPED_TRACE(strsignal(signal));
    TempFolder folder;
    WriteBytes(folder / "BASE.DAT", kBaseFile);
    PtySession session(kBasepatch, folder.path());
    ASSERT_TRUE(session.WaitForKeyWait());
    session.Signal(signal);
    ProgramEnd end = session.Finish();

    if (signal == SIGINT) {
      EXPECT_EQ(end.exitCode, 255);
      EXPECT_TRUE(Parse(end.output).text.ends_with(":^C\n"));
    } else {
      EXPECT_EQ(end.signal, signal);
    }
    EXPECT_TRUE(SameMode(session.SlaveMode(), session.InitialMode()));
  }
}

}  // namespace
