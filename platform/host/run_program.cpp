#include "platform/api/runtime.h"
#include "platform/api/text_output.h"
#include "platform/host/front_ends.h"

void RunProgramOnMachine(const IntroOptions& options, MachineObserver& observer) {
  SetMachineObserver(&observer);
  ResetMachine(options.machine);
  TextStart();
  ProgramMain();
  ExitProgram(0);
}
