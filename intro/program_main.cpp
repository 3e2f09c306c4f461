// The entry of `intro`: save the user's text screen, hide it, run the
// graphics part or the message, and give the screen back.
#include "intro/intro.h"
#include "intro/text_palette.h"
#include "platform/api/runtime.h"
#include "platform/api/text_output.h"
#include "platform/api/video_memory.h"

namespace {

uint8_t TextScreenCopy[kTextBufferBytes];
uint8_t SavedCursorColumn;
uint8_t SavedCursorRow;
bool TextScreenPutBack;

void SaveTextScreen() {
  TextBufferCopyOut(0, TextScreenCopy, kTextBufferBytes);
  SavedCursorColumn = TextCursorColumn();
  SavedCursorRow = TextCursorRow();
}

void PutTextScreenBack() {
  TextBufferCopyIn(0, TextScreenCopy, kTextBufferBytes);
  TextScreenPutBack = true;
}

// On an early end (heap overflow, Ctrl-Break during the message) the user
// gets the screen, palette and cursor back before the runtime's last words,
// rather than a black screen.
void PutUserScreenBackEarly() {
  if (TextScreenPutBack) return;
  PutTextScreenBack();
  FadeTextPaletteIn();
  TextSetCursor(SavedCursorColumn, SavedCursorRow);
}

}  // namespace

void ProgramMain() {
  SetExitProcedure(&PutUserScreenBackEarly);
  SaveTextScreen();
  SaveTextPalette();
  FadeTextPaletteOut();
  if (IsVgaPresent()) RunGraphicsPart();
  if (!IsVgaPresent()) WriteShimmeringMessage(NoVgaMessage, ShimmerColours);
  PutTextScreenBack();
  FadeTextPaletteIn();
  TextSetForeground(7);
  TextSetBackground(0);
  TextSetCursor(SavedCursorColumn, SavedCursorRow);
  TextWriteLineEnd();
}
