// The language runtime's program services: exit, heap, run-time errors.
#pragma once
#include <stdint.h>

// Run-time error 101, disk write error: a write that could not put all its
// bytes (the disk is full).
constexpr uint8_t kDiskWriteError = 101;

// A place in the program, shown as SSSS:OOOO in run-time error reports. Each
// call site that can fail passes its own fixed value.
struct CodeLocation {
  uint16_t segment;
  uint16_t offset;
};

// The program's entry, written by each program and called once by the runtime
// after start-up. Returning from it ends the program with exit code 0.
void ProgramMain();

// Ends the program at once with the exit code (DOS function 4Ch), after the
// exit procedure has run.
[[noreturn]] void ExitProgram(uint8_t code);

// Registers the procedure the runtime calls once on any way out of the
// program (normal end, run-time error, Ctrl-Break, on the terminal a signal
// that ends the process), before it reports why; nullptr registers none.
void SetExitProcedure(void (*procedure)());

// The exit code the program is ending with; meaningful inside the exit procedure.
uint8_t ExitCode();

// Ends the program with "Runtime error NNN at SSSS:OOOO." on the console and
// the error code as exit code.
[[noreturn]] void RunError(uint8_t code, CodeLocation where);

// Obtains size bytes from the heap; when the heap cannot give them, ends the
// program with run-time error 203 (heap overflow) reported at where.
// Memory obtained here is never given back.
uint8_t* GetMem(uint16_t size, CodeLocation where);
