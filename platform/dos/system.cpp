// The system beneath the runtime on DOS: the entry from the start-up code,
// the runtime's own vectors, the heap taken from DOS and the end of the
// program through DOS. The text output goes through the video BIOS
// (interrupt 10h), which writes where the adapter shows its text: the colour
// buffer, or the monochrome one on an MDA. Keys come from the keyboard BIOS
// (16h).
#include "platform/runtime/system.h"

#include "platform/api/bios_data.h"
#include "platform/api/interrupts.h"
#include "platform/api/video_bios.h"
#include "platform/dos/real_mode.h"
#include "platform/dos/test_hooks.h"
#include "platform/dos/vectors.h"

extern "C" {
void dos_break_entry();
void dos_critical_error_entry();
[[noreturn]] void DosStart();
extern volatile uint8_t dos_break_pending;
extern uint8_t dos_heap_start[];  // a linker symbol: where the heap begins in the data segment
}

namespace {

constexpr uint8_t kCtrlBreakVector = 0x1B;
constexpr uint8_t kCtrlCVector = 0x23;
constexpr uint8_t kCriticalErrorVector = 0x24;
constexpr uint16_t kResizeBlock = 0x4A00;
constexpr uint16_t kDataSegmentParagraphs = 0x1000;
constexpr uint8_t kExtendedKeyPrefix = 0xE0;

// Video BIOS functions, in AH.
constexpr uint16_t kSetCursor = 0x0200;
constexpr uint16_t kReadCursor = 0x0300;
constexpr uint16_t kScrollUp = 0x0601;
constexpr uint16_t kReadCell = 0x0800;
constexpr uint16_t kWriteCell = 0x0900;
constexpr uint16_t kLastCell = 24 << 8 | 79;  // row and column of the bottom right corner
// Keyboard BIOS functions.
constexpr uint16_t kReadKey = 0x0000;
constexpr uint16_t kKeyReady = 0x0100;

uint16_t gHeapUsed = 0;
uint16_t gHeapAvailable = 0;
uint32_t gUserBreakVector = 0;

// Ctrl-Break reaches the program from the BIOS (1Bh); DOS's own Ctrl-C
// check (23h) would end the program without its exit path, leaving the tick
// vector hooked, so it is noted the same way. A critical disk error fails
// the call that met it (24h).
void InstallRuntimeVectors() {
  gUserBreakVector = ReadVector(kCtrlBreakVector);
  WriteVector(kCtrlBreakVector, CodeVector(&dos_break_entry));
  WriteVector(kCtrlCVector, CodeVector(&dos_break_entry));
  WriteVector(kCriticalErrorVector, CodeVector(&dos_critical_error_entry));
}

// DOS puts back 22h to 24h from the program's PSP when it ends, but not
// the BIOS vectors: a tick or Ctrl-Break handler left behind would run
// whatever the next program loads there.
void RestoreVectors() {
  RestoreHookedVector();
  WriteVector(kCtrlBreakVector, gUserBreakVector);
}

bool KeyReady() {
  Registers r;
  r.ax = kKeyReady;
  uint8_t noKey;
  asm volatile("push %%ebp\n\tint $0x16\n\tpop %%ebp\n\tsetz %1" : "+a"(r.ax), "=qm"(noKey) : : "cc", "memory");
  return !noKey;
}

// Function 4Ah on the program's own block: true when it now holds
// *paragraphs; else *paragraphs is the most DOS can give it.
bool ResizeProgramBlock(uint16_t* paragraphs) {
  uint16_t ax = kResizeBlock, bx = *paragraphs, psp = dos_psp_segment;
  uint8_t failed;
  asm volatile("pushw %%es\n\tmov %%dx, %%es\n\tint $0x21\n\tpopw %%es\n\tsetc %[failed]"
               : "+a"(ax), "+b"(bx), "+d"(psp), [failed] "=m"(failed)
               :
               : "cx", "si", "di", "memory", "cc");
  *paragraphs = bx;
  return !failed;
}

// The heap is the memory behind the program's image up to the end of the
// data segment, taken from DOS at start as the DOS runtimes of the time took
// theirs: the program's block grows into it as far as DOS has memory free
// behind it. So the program loads in less memory than its heap would use,
// and GetMem ends it with run-time error 203 where the heap is too small.
// The heap is zeroed, as the zeroed data is, so that a block reads the
// same wherever the program runs.
uint16_t TakeHeapFromDos() {
  uint16_t paragraphs = static_cast<uint16_t>(dos_data_segment + kDataSegmentParagraphs - dos_psp_segment);
  if (!ResizeProgramBlock(&paragraphs) && !ResizeProgramBlock(&paragraphs)) return 0;
  uint32_t blockEnd = static_cast<uint32_t>(dos_psp_segment + paragraphs - dos_data_segment) * 16;
  uint32_t heapStart = reinterpret_cast<uint32_t>(dos_heap_start);
  if (blockEnd <= heapStart) return 0;
  uint16_t bytes = static_cast<uint16_t>(blockEnd - heapStart);
  FarFill({dos_data_segment, static_cast<uint16_t>(heapStart)}, 0, bytes);
  return bytes;
}

}  // namespace

void DosStart() {
  gHeapAvailable = TakeHeapFromDos();
  if (kTestHooks) {
    HookStart();
    gHeapAvailable = HookHeapBytes(gHeapAvailable);
  }
  InstallRuntimeVectors();
  StartProgram();
}

uint8_t SystemStartText() {
  uint8_t mode = BiosVideoMode();
  if (mode > 3 && mode != 7) BiosSetVideoMode(3);
  Registers r;
  r.ax = kReadCell;
  CallVideoBios(r);
  return static_cast<uint8_t>(r.ax >> 8);
}

SystemCursor SystemReadCursor() {
  Registers r;
  r.ax = kReadCursor;
  CallVideoBios(r);
  return {static_cast<uint8_t>(r.dx & 0xFF), static_cast<uint8_t>(r.dx >> 8)};
}

void SystemMoveCursor(SystemCursor cursor) {
  Registers r;
  r.ax = kSetCursor;
  r.dx = static_cast<uint16_t>(cursor.row << 8 | cursor.column);
  CallVideoBios(r);
}

uint16_t SystemPutCharacter(uint8_t character, uint8_t attribute) {
  Registers r;
  r.ax = static_cast<uint16_t>(kWriteCell | character);
  r.bx = attribute;
  r.cx = 1;
  CallVideoBios(r);
  return 0;
}

uint16_t SystemWriteCharacter(uint8_t character, uint8_t attribute) { return SystemPutCharacter(character, attribute); }

void SystemScrollUp(uint8_t attribute) {
  Registers r;
  r.ax = kScrollUp;
  r.bx = static_cast<uint16_t>(attribute << 8);
  r.dx = kLastCell;
  CallVideoBios(r);
}

uint16_t SystemWriteLineEnd() { return 0; }

void SystemWaitForKey() {
  while (!KeyReady()) {
  }
}

uint8_t SystemTakeKey() {
  Registers r;
  r.ax = kReadKey;
  CallKeyboardBios(r);
  uint8_t character = static_cast<uint8_t>(r.ax & 0xFF);
  return character == kExtendedKeyPrefix ? 0 : character;
}

bool SystemTakeBreak() {
  if (!dos_break_pending) return false;
  dos_break_pending = 0;
  return true;
}

void SystemEmptyKeyboard() {
  DisableInterrupts();
  BiosDataWriteWord(kKeyboardHead, BiosDataReadWord(kKeyboardTail));
  EnableInterrupts();
}

uint8_t* SystemAllocate(uint16_t size) {
  if (size > gHeapAvailable - gHeapUsed) return nullptr;
  uint8_t* block = dos_heap_start + gHeapUsed;
  gHeapUsed = static_cast<uint16_t>(gHeapUsed + size);
  return block;
}

void SystemWriteLine(const char* text) { WriteRuntimeLine(text); }

void SystemEnd(uint8_t code) {
  RestoreVectors();
  if (kTestHooks) HookExit(code);
  Registers r;
  r.ax = static_cast<uint16_t>(0x4C00 | code);
  CallDos(r);
  __builtin_unreachable();
}
