// Whole runs of the real `intro` binary on the headless emulated PC.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/host/trace_file.h"
#include "tests/support/run_intro.h"

namespace {

using enum TraceKind;

// The power-on screen: the prompt and the cursor below it.
void ExpectPowerOnScreen(const MachineDump& dump) {
  // Rows and columns count from 1. The trailing space shows that nothing follows the command on
  // its line.
  EXPECT_EQ(DumpRow(dump, 1).substr(0, 10), "C:\\>intro ");
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(DumpRow(dump, row), std::string(80, ' ')) << "row " << row;
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) ASSERT_EQ(DumpAttr(dump, column, row), 0x07);
}

// Keeps the events in trace order, whatever the order of `kinds`, so that the result can be
// compared as a sequence.
std::vector<TraceEvent> Only(const IntroRun& run, std::initializer_list<TraceKind> kinds) {
  std::vector<TraceEvent> out;
  for (const TraceEvent& e : run.trace)
    if (std::find(kinds.begin(), kinds.end(), e.kind) != kinds.end()) out.push_back(e);
  return out;
}

std::vector<std::string> Names(const std::vector<TraceEvent>& events) {
  std::vector<std::string> names;
  for (const TraceEvent& e : events) names.push_back(TraceEventName(e.kind));
  return names;
}

// Returns the event after `skip` others of its kind, so 1 gives the second, or null if there are
// too few. `skip` goes down only on a match, as && stops at another kind. The pointer leads into
// `run.trace` and is good only as long as `run` lives.
const TraceEvent* Find(const IntroRun& run, TraceKind kind, size_t skip = 0) {
  for (const TraceEvent& e : run.trace)
    if (e.kind == kind && skip-- == 0) return &e;
  return nullptr;
}

TEST(IntroRunTest, VgaPathRunsTheSequenceInOrderAndGivesTheScreenBack) {
  // The second list says when to dump the machine: dumps[0] is the screen at retrace 1, before the
  // fade, and dumps[1] the one at the exit.
  IntroRun run = RunIntro({"--no-fm", "--key", "300"}, {"1", "exit"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // The whole filtered list is compared, so an extra mode change or a second key taken fails as
  // surely as a wrong order.
  EXPECT_EQ(Names(Only(run, {DisplayCode, VideoMode, KeyStored, KeyTaken, Exit})),
            (std::vector<std::string>{"display_code", "video_mode", "key_stored", "key_taken", "video_mode",
                                      "display_code", "exit"}));
  const TraceEvent* graphics = Find(run, VideoMode);
  const TraceEvent* text = Find(run, VideoMode, 1);
  const TraceEvent* taken = Find(run, KeyTaken);
  ASSERT_TRUE(graphics && text && taken);
  EXPECT_EQ(TraceField(*graphics, "mode"), 0x13);
  EXPECT_EQ(TraceField(*text, "mode"), 0x03);
  // 64 steps in 1,280,000 us make 20 ms a step.
  EXPECT_GE(Find(run, DisplayCode)->timeUs, 1'280'000u);          // after the 64-step fade out
  EXPECT_GE(text->retrace - taken->retrace, 130u);                // the final music wait
  EXPECT_GE(Find(run, Exit)->timeUs - text->timeUs, 1'280'000u);  // the fade in
  const MachineDump& start = run.dumps[0];
  const MachineDump& end = run.dumps[1];
  EXPECT_EQ(end.mode, 3);
  ExpectPowerOnScreen(end);
  EXPECT_EQ(end.cursorColumn, 1);
  EXPECT_EQ(end.cursorRow, 3);  // one line end below the saved place
  // 192 bytes are the first 64 colours at three bytes each. They must be back at their values from
  // before the fade out.
  EXPECT_EQ(std::vector<uint8_t>(end.dac.begin(), end.dac.begin() + 192),
            std::vector<uint8_t>(start.dac.begin(), start.dac.begin() + 192));
}

TEST(IntroRunTest, SongPlaysFromBeforeTheSceneUntilAfterTheFinalWaits) {
  IntroRun run = RunIntro({"--key", "300"});
  ASSERT_EQ(run.exitCode, 0);
  // The key is taken between the two vector events, so the song is still playing when the scene
  // ends, and the vector is put back before the text mode is set.
  EXPECT_EQ(Names(Only(run, {Vector, VideoMode, KeyTaken})),
            (std::vector<std::string>{"vector", "video_mode", "key_taken", "vector", "video_mode"}));
  EXPECT_EQ(TraceField(*Find(run, Vector), "action"), 0) << "set";
  EXPECT_EQ(TraceField(*Find(run, Vector, 1), "action"), 1) << "restored";
  EXPECT_GE(Find(run, Vector, 1)->retrace - Find(run, KeyTaken)->retrace, 130u);

  IntroRun silent = RunIntro({"--no-fm", "--key", "300"});
  ASSERT_EQ(silent.exitCode, 0);
  EXPECT_EQ(Find(silent, Vector), nullptr);  // neither started nor stopped
  EXPECT_EQ(Find(silent, FmWrite), nullptr);
}

TEST(IntroRunTest, TextScreenIsBlackAfterTheFadeOut) {
  // The fade takes 1.28 s, about 89.7 retraces at 70.086 Hz, so by retrace 91 it is over. The mode
  // check below makes sure that the dump still comes before the switch to graphics.
  IntroRun run = RunIntro({"--no-fm", "--key", "200"}, {"91"});
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.dumps[0].mode, 3);
  EXPECT_EQ(std::vector<uint8_t>(run.dumps[0].dac.begin(), run.dumps[0].dac.begin() + 192), std::vector<uint8_t>(192, 0));
}

TEST(IntroRunTest, AdaptersChooseThePath) {
  struct Case {
    const char* adapter;
    // Whether any mode is set at all: a run on the message path must leave no video_mode event.
    bool graphics;
    // The code in the first display_code event; without an adapter it is -1.
    long code;
  } cases[] = {{"vga", true, 8}, {"mcga", true, 0x0B}, {"ega", false, 4}, {"cga", false, 2}, {"mda", false, 1},
               {"none", false, -1}};
  for (const Case& c : cases) {
    IntroRun run = RunIntro({"--no-fm", "--adapter", c.adapter, "--key", "400"}, {"exit"});
    ASSERT_EQ(run.exitCode, 0) << c.adapter << run.output;
    EXPECT_EQ(Find(run, VideoMode) != nullptr, c.graphics) << c.adapter;
    EXPECT_EQ(TraceField(*Find(run, DisplayCode), "code"), c.code) << c.adapter;
    EXPECT_EQ(DumpRow(run.dumps[0], 1).substr(0, 9), "C:\\>intro") << c.adapter;
    EXPECT_EQ(DumpRow(run.dumps[0], 2), std::string(80, ' ')) << c.adapter << ": the message is taken off again";
    EXPECT_EQ(run.dumps[0].cursorRow, 3) << c.adapter;
  }
}

TEST(IntroRunTest, MessagePathShowsTheMessageWithNineRetracesPerCharacter) {
  // EGA at 60 Hz: fade out 1.28 s (77 retraces), then 585 retraces of message.
  IntroRun run = RunIntro({"--adapter", "ega"}, {"400", "exit"});
  ASSERT_EQ(run.exitCode, 0);
  const MachineDump& during = run.dumps[0];
  EXPECT_EQ(DumpRow(during, 2).substr(0, 8), "Sorry...");
  // The mask keeps the foreground colour and drops the background bits of the attribute.
  EXPECT_EQ(DumpAttr(during, 1, 2) & 0x0F, 15);  // first letter of a word ends white
  EXPECT_EQ(DumpAttr(during, 2, 2) & 0x0F, 4);   // the others red
  const TraceEvent* second = Find(run, DisplayCode, 1);
  ASSERT_NE(second, nullptr);
  // Counted from the second display_code event, which comes after the fade out. The fade in adds
  // about 77 retraces, hence the margin of 80.
  EXPECT_GE(Find(run, Exit)->retrace - second->retrace, 585u);
  EXPECT_LT(Find(run, Exit)->retrace - second->retrace, 585u + 80u);  // plus the fade in
}

TEST(IntroRunTest, HeapOverflowIsRuntimeError203WithTheScreenPutBack) {
  // One byte less than the 6000 that the last run of this test shows to be enough, so the pair
  // pins the exact limit.
  IntroRun run = RunIntro({"--no-fm", "--heap-bytes", "5999", "--key", "300"}, {"exit"});
  EXPECT_EQ(run.exitCode, 203);
  EXPECT_NE(run.output.find("Runtime error 203 at 0000:01A4."), std::string::npos) << run.output;
  const MachineDump& end = run.dumps[0];
  EXPECT_EQ(DumpRow(end, 2).substr(0, 31), "Runtime error 203 at 0000:01A4.");
  EXPECT_EQ(DumpRow(end, 1).substr(0, 9), "C:\\>intro");
  // Colour 0 is left out because it may rightly be black. Some other byte of the next 63 colours
  // must be non-zero, which shows that the fade out was undone.
  EXPECT_NE(std::vector<uint8_t>(end.dac.begin() + 3, end.dac.begin() + 192), std::vector<uint8_t>(189, 0));
  // The heap runs out before the graphics mode is set.
  EXPECT_EQ(Find(run, VideoMode), nullptr);

  IntroRun enough = RunIntro({"--no-fm", "--heap-bytes", "6000", "--key", "300"});
  EXPECT_EQ(enough.exitCode, 0);
}

TEST(IntroRunTest, CtrlBreakOnTheVgaPathEndsAtTheLastLineEnd) {
  IntroRun run = RunIntro({"--no-fm", "--break", "200"}, {"exit"});
  EXPECT_EQ(run.exitCode, 255);
  ASSERT_NE(Find(run, Break), nullptr);
  EXPECT_EQ(TraceField(*Find(run, KeyTaken), "char"), 0);  // the BIOS's 0000h keystroke ended the scene
  // The second mode change is the return to text, which must happen on a break too.
  ASSERT_NE(Find(run, VideoMode, 1), nullptr);
  const MachineDump& end = run.dumps[0];
  // The ^C stands on row 3, where a normal run leaves the cursor, and moves the cursor on to row
  // 4.
  EXPECT_EQ(DumpRow(end, 3).substr(0, 3), "^C ");
  EXPECT_EQ(end.cursorRow, 4);
}

TEST(IntroRunTest, CtrlBreakDuringTheMessageGivesTheScreenBack) {
  // Retrace 150 is after the fade out of about 77 retraces and well before the message ends.
  IntroRun run = RunIntro({"--adapter", "ega", "--break", "150"}, {"exit"});
  EXPECT_EQ(run.exitCode, 255);
  const MachineDump& end = run.dumps[0];
  EXPECT_EQ(DumpRow(end, 1).substr(0, 9), "C:\\>intro");
  // The ^C takes the row that the message was on, so the message must be cleared first.
  EXPECT_EQ(DumpRow(end, 2).substr(0, 3), "^C ");
  EXPECT_EQ(end.cursorRow, 3);
}

TEST(IntroRunTest, ExtendedAndHighKeystrokesGoThroughTheRingUnchanged) {
  // Three forms of --key: with character and scan code, with a character alone, whose scan code is
  // then 0, and with neither, which gives the space bar, 0x20 and 0x39.
  IntroRun run = RunIntro({"--no-fm", "--key", "300:0xE0:0x48", "--key", "301:200", "--key", "302"});
  ASSERT_EQ(run.exitCode, 0);
  std::vector<std::pair<long, long>> stored;
  for (const TraceEvent& e : Only(run, {KeyStored})) stored.push_back({TraceField(e, "char"), TraceField(e, "scan")});
  EXPECT_EQ(stored, (std::vector<std::pair<long, long>>{{0xE0, 0x48}, {200, 0}, {0x20, 0x39}}));
  // The key stored first is the one that ends the scene.
  EXPECT_EQ(TraceField(*Find(run, KeyTaken), "char"), 0xE0);
  EXPECT_EQ(Only(run, {KeyTaken}).size(), 1u);  // the other two stay in the ring
}

TEST(IntroRunTest, TwoIdenticalRunsAreIdenticalByteForByte) {
  std::vector<std::string> args = {"--key", "350", "--adapter", "vga"};
  // Dumps are taken in mid-run as well as at the exit, so a difference that has gone again by the
  // end still shows.
  IntroRun a = RunIntro(args, {"120", "300", "exit"});
  IntroRun b = RunIntro(args, {"120", "300", "exit"});
  EXPECT_EQ(a.exitCode, b.exitCode);
  EXPECT_EQ(a.traceText, b.traceText);
  EXPECT_EQ(a.dumpBytes, b.dumpBytes);
  // Two runs that traced nothing would also be equal, so the trace must hold something.
  EXPECT_FALSE(a.traceText.empty());
}

TEST(IntroRunTest, RunWithoutAKeyEndsAtTheRetraceLimit) {
  IntroRun run = RunIntro({"--no-fm", "--max-retraces", "400"});
  EXPECT_EQ(run.exitCode, 124);
  EXPECT_NE(run.output.find("400"), std::string::npos);
}

TEST(IntroRunTest, MalformedOptionsAreAUsageError) {
  // One mistake in each: an unknown option, a missing value, too many fields, or a number just
  // outside its range, such as character 256 or retrace 0, since retraces count from 1.
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},        {"--key", "0"},        {"--key", "5:256"},  {"--key", "5:1:2:3"}, {"--key"},
      {"--break", "x"},   {"--adapter", "svga"}, {"--dump", "5:a.txt"}, {"--dump", "0:a.png"},
      {"--heap-bytes", "-1"}, {"--max-retraces", "0"}};
  for (const auto& args : cases) {
    IntroRun run = RunIntro(args);
    EXPECT_EQ(run.exitCode, 2) << args[0];
    // Exactly one line, so neither a usage text nor a second message may follow it.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
  }
}

}  // namespace
