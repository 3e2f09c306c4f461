// The process entry of a program on the real terminal.
#include "platform/api/runtime.h"
#include "platform/api/text_output.h"

int main() {
  TextStart();
  ProgramMain();
  ExitProgram(0);
}
