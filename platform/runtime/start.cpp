// The start-up, in a file of its own: only a program's process entry links
// it, so a test can run the runtime without a ProgramMain.
#include "platform/api/runtime.h"
#include "platform/api/text_output.h"
#include "platform/runtime/system.h"

void StartProgram() {
  TextStart();
  ProgramMain();
  ExitProgram(0);
}
