// The language runtime's program services: exit, heap, run-time errors. The
// codes a program can end with are named in exit_codes.h.
#pragma once
#include <stdint.h>

// A place in the program, shown as SSSS:OOOO in run-time error reports. Each
// call site that can fail passes its own fixed value.
struct CodeLocation {
  uint16_t segment;
  uint16_t offset;
};

// The program's entry, written by each program (intro/program_main.cpp,
// basepatch/basepatch.cpp) and called once by the runtime after start-up.
// Returning from it ends the program with exit code 0.
void ProgramMain();

// Ends the program at once with the exit code (DOS function 4Ch), after the
// exit procedure has run. Called by the runtime when ProgramMain returns.
[[noreturn]] void ExitProgram(uint8_t code);

// Registers the procedure the runtime calls once on any way out of the
// program (normal end, run-time error, Ctrl-Break, on the terminal a signal
// that ends the process), before it reports why; nullptr registers none.
// Called by the intro at its start (to give the user's screen back on an
// early end) and by the patcher around its backup (to remove an incomplete
// BASE.BAK).
void SetExitProcedure(void (*procedure)());

// Ends the program with "Runtime error NNN at SSSS:OOOO." on the console and
// the error code as exit code. Called by the patcher when a screen or file
// operation fails, and by GetMem.
[[noreturn]] void RunError(uint8_t code, CodeLocation where);

// Obtains size bytes from the heap; when the heap cannot give them, ends the
// program with run-time error 203 (heap overflow) reported at where.
// Memory obtained here is never given back. Called once, by the music code
// for the song buffer.
uint8_t* GetMem(uint16_t size, CodeLocation where);
