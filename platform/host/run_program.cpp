/*
 * Installs the observer before resetting the machine, then starts the program.
 */
#include "platform/host/front_ends.h"
#include "platform/runtime/system.h"

void RunProgramOnMachine(const IntroOptions& options, MachineObserver& observer) {
  SetMachineObserver(&observer);
  ResetMachine(options.machine);
  StartProgram();
}
