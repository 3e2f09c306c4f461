// The process entry of a program on the real terminal.
#include "platform/runtime.h"
#include "platform/text_output.h"

int main() {
  TextStart();
  ProgramMain();
  ExitProgram(0);
}
