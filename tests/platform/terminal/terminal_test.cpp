// The terminal's text runtime in this process, standard output redirected to
// a file: the 80 x 25 cursor model and plain output when it is no terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/api/text_output.h"

namespace {

class TerminalText : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::fflush(stdout);
    savedOutput_ = dup(1);
    char name[] = "/tmp/terminal-output-XXXXXX";
    capture_ = mkstemp(name);
    unlink(name);
    dup2(capture_, 1);
    TextStart();
  }
  static void TearDownTestSuite() {
    dup2(savedOutput_, 1);
    close(savedOutput_);
    close(capture_);
  }
  void SetUp() override { start_ = lseek(capture_, 0, SEEK_END); }
  // What the test wrote to standard output.
  std::string Written() const {
    off_t end = lseek(capture_, 0, SEEK_END);
    std::string bytes(static_cast<size_t>(end - start_), '\0');
    EXPECT_EQ(pread(capture_, bytes.data(), bytes.size(), start_), static_cast<ssize_t>(bytes.size()));
    return bytes;
  }
  static void ExpectCursor(int column, int row) {
    EXPECT_EQ(TextCursorColumn(), column);
    EXPECT_EQ(TextCursorRow(), row);
  }
  static inline int savedOutput_ = -1, capture_ = -1;
  off_t start_ = 0;
};

TEST_F(TerminalText, WritingWrapsAfterColumn80AndTheBottomRowScrolls) {
  TextSetCursor(1, 1);
  for (int i = 0; i < 79; ++i) ASSERT_EQ(TextWriteChar('x'), 0);
  ExpectCursor(80, 1);
  ASSERT_EQ(TextWriteChar('y'), 0);
  ExpectCursor(1, 2);
  TextSetCursor(80, 25);
  ASSERT_EQ(TextWriteChar('z'), 0);
  ExpectCursor(1, 25);
  TextSetCursor(7, 25);
  ASSERT_EQ(TextWriteLineEnd(), 0);
  ExpectCursor(1, 25);
  EXPECT_EQ(Written(), std::string(79, 'x') + "yz\n");
}

TEST_F(TerminalText, CursorOutsideTheScreenIsIgnored) {
  TextSetCursor(12, 7);
  for (auto [column, row] : {std::pair{0, 1}, {81, 1}, {1, 0}, {1, 26}}) {
    TextSetCursor(static_cast<uint8_t>(column), static_cast<uint8_t>(row));
    ExpectCursor(12, 7);
  }
}

TEST_F(TerminalText, PutCharLeavesTheCursorInItsCell) {
  TextSetCursor(10, 3);
  ASSERT_EQ(TextPutChar('Q'), 0);
  ExpectCursor(10, 3);
  EXPECT_EQ(Written(), "Q\b");
}

// Not a terminal: the attribute is kept but no colour sequence is written.
TEST_F(TerminalText, ColoursChangeTheAttributeButNotPlainOutput) {
  EXPECT_EQ(TextAttribute() & 0x80, 0);
  TextSetBackground(3);
  TextSetForeground(12);
  EXPECT_EQ(TextAttribute(), 0x3C);
  TextSetForeground(9);
  EXPECT_EQ(TextAttribute(), 0x39);
  ASSERT_EQ(TextWriteChar('c'), 0);
  EXPECT_EQ(Written(), "c");
}

}  // namespace
