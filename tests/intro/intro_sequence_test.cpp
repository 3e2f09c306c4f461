// The intro's entry run in-process on the emulated PC, for start states the
// power-on screen does not give.
#include <gtest/gtest.h>

#include "platform/api/runtime.h"
#include "platform/api/text_output.h"
#include "platform/api/video_bios.h"
#include "tests/support/machine_fixture.h"

namespace {

// Each test plants a start state in the emulated machine, such as a cursor row, a video mode or
// some cells, and then runs the whole program and reads the screen back. The state has to be in
// place before RunIntroProgram, because that call returns only when the program has ended.
class IntroSequenceTest : public MachineTest {
 protected:
  void RunIntroProgram() {
    observer.StoreKeyAt(1, ' ');
    TextStart();
    ProgramMain();
  }
  void WriteRow(int row, char c) {
    for (int column = 1; column <= 80; ++column) machine().video.textMemory[TextCellOffset(column, row)] = c;
  }
};

TEST_F(IntroSequenceTest, CursorOnTheBottomRowScrollsTheRestoredScreenUp) {
  WriteRow(2, 'b');
  WriteRow(25, 'z');
  // The machine counts cursor rows from 0, WriteRow and TextCursorRow from 1, so 24 is row 25.
  machine().video.cursorRow = 24;
  RunIntroProgram();
  EXPECT_EQ(TextChar(1, 1), 'b');
  EXPECT_EQ(TextChar(80, 24), 'z');
  for (int column = 1; column <= 80; ++column) {
    ASSERT_EQ(TextChar(column, 25), ' ');
    ASSERT_EQ(TextAttr(column, 25), 0x07);
  }
  EXPECT_EQ(TextCursorColumn(), 1);
  EXPECT_EQ(TextCursorRow(), 25);
}

TEST_F(IntroSequenceTest, StartedInAGraphicsModeTheScreenIsClearedFirst) {
  BiosSetVideoMode(0x13);
  RunIntroProgram();
  EXPECT_EQ(machine().video.mode, 3);
  for (int column = 1; column <= 80; ++column) ASSERT_EQ(TextChar(column, 1), ' ');
  EXPECT_EQ(TextCursorRow(), 2);
}

TEST_F(IntroSequenceTest, StartedInAnotherTextModeEndsInMode3) {
  machine().video.mode = 1;
  RunIntroProgram();
  EXPECT_EQ(machine().video.mode, 3);
  EXPECT_EQ(TextChar(1, 1), 'C');
}

TEST_F(IntroSequenceTest, FinalColoursAreLightGreyOnBlack) {
  // Attributes are the odd bytes, so offset 161 is the colour of row 2, column 1.
  machine().video.textMemory[(1 * 80) * 2 + 1] = 0x1E;  // yellow on blue under the cursor
  RunIntroProgram();
  EXPECT_EQ(TextAttribute(), 0x07);
}

}  // namespace
