// The hooks of the DOS test build: what the tests ask for comes in the
// command tail, since the programs read none, and what they get back goes
// to files in the current directory.
//
//   K<n>[:<char>[:<scan>]]  a keystroke at seen retrace n (0: before the
//                           program starts); default Space
//   B<n>                    Ctrl-Break at seen retrace n, as the BIOS gives it
//   D<n>                    the machine state at seen retrace n: R<n>.BIN
//   X                       the machine state at exit: EXIT.BIN
//   F                       the FM register writes at exit: FM.LOG, the tick
//                           of the fade request (16 bits), then 4 bytes a
//                           write: tick (bits 0-14; bit 15 set when the tick
//                           handler made the write), register, value
//   H<n>                    the heap hands out at most n bytes
//   P                       stack depths (main, tick) and for each pass the
//                           seen retrace and the timer counts of its work
//                           (16 bits each), at exit: PASS.LOG
//   W                       the BIOS ticks that 1000 x Delay(1) and one
//                           Delay(1000) take, before the program: DELAY.LOG
//   V<major>:<minor>        DOS reports this version to the file services
//   C                       the number of files committed (one byte), at
//                           exit: COMMIT.LOG
//
// Always, at exit: VEC.LOG, the vectors 1Bh and 1Ch (segment:offset) as
// the program found them and as it leaves them.
//
// A seen retrace is one the program saw: the k-th read of the input status
// register that shows the retrace bit after one that did not. The tick of an
// FM write is the number of calls of the program's tick handler before it.
// The machine state is the host's dump layout: mode, 768 DAC bytes, the
// 65536 bytes of the graphics window, 4000 bytes of text buffer (B000h in
// mode 7, else B800h), cursor column and row (1-based).
//
// The fade request is seen through the linker's --wrap of HscPlayer
// (dos_fade_hook.cpp).
//
// The logs live in memory taken from DOS (function 48h), only where asked
// for, so that a test that leaves the program little memory still gets its
// dumps.
#include <stdint.h>

#include "platform/api/bios_data.h"
#include "platform/api/ports.h"
#include "platform/api/text_output.h"
#include "platform/dos/real_mode.h"
#include "platform/dos/test_hooks.h"
#include "tests/platform/dos/dos_fade_hook.h"

extern "C" {
extern uint8_t dos_guard_gap_paragraphs[];  // a linker symbol: its address is the value
extern uint8_t dos_stack_bottom[], dos_stack_top[];
extern uint8_t dos_tick_stack[], dos_tick_stack_top[];
}

namespace {

constexpr uint8_t kMostRequests = 16;
constexpr uint16_t kLogParagraphs = 0x1000;  // 64 KiB: 16384 FM writes
constexpr uint16_t kMostFmWrites = 0x3FFF;
constexpr uint16_t kHandlerWrite = 0x8000;  // in an FM log entry's tick word
constexpr uint16_t kMostPasses = 0x3FFF;  // pass log, 4 bytes each
constexpr uint8_t kStackPattern = 0x5A;
constexpr uint8_t kRetraceBit = 0x08;

struct Request {
  char kind;
  uint32_t retrace;
  uint8_t character, scan;
};

Request gRequests[kMostRequests];
uint8_t gRequestCount = 0;
bool gDumpAtExit = false;
bool gLogFm = false;
bool gLogPasses = false;
uint16_t gHeapBytes = 0xFFFF;
uint16_t gDosVersion = 0;  // 0: as DOS reports it
bool gLogCommits = false;
uint8_t gCommits = 0;

uint16_t gFmLogSegment = 0;
uint16_t gPassLogSegment = 0;
uint16_t gFmWrites = 0;
uint16_t gPasses = 0;
uint8_t gFmIndex = 0;
uint16_t gTicks = 0;
bool gInTickHandler = false;
}  // namespace

uint16_t gFadeTick = 0;

namespace {
void (*gProgramHandler)() = nullptr;

uint32_t gStartVectors[2];
uint32_t gSeenRetraces = 0;
bool gRetraceShowing = false;
uint16_t gPassStart = 0;
bool gPassStarted = false;
bool gMeasureDelay = false;

// --- DOS services of the hooks' own --------------------------------------

uint16_t AllocateParagraphs(uint16_t paragraphs) {
  Registers r;
  r.ax = 0x4800;
  r.bx = paragraphs;
  CallDos(r);
  return r.carry ? 0 : r.ax;
}

uint16_t CreateFile(const char* name) {
  Registers r;
  r.ax = 0x3C00;
  r.dx = static_cast<uint16_t>(reinterpret_cast<uint32_t>(name));
  CallDos(r);
  return r.carry ? 0 : r.ax;
}

void WriteFar(uint16_t handle, uint16_t segment, uint16_t offset, uint16_t count) {
  uint16_t function = 0x4000;
  asm volatile("pushw %%ds\n\tmov %w[segment], %%ds\n\tint $0x21\n\tpopw %%ds"
               : "+a"(function)
               : "b"(handle), "c"(count), "d"(offset), [segment] "r"(segment)
               : "memory", "cc");
}

// Bytes of the data segment: a variable, an array on the stack.
void WriteNear(uint16_t handle, const void* data, uint16_t count) {
  WriteFar(handle, dos_data_segment, static_cast<uint16_t>(reinterpret_cast<uint32_t>(data)), count);
}

void CloseFile(uint16_t handle) {
  Registers r;
  r.ax = 0x3E00;
  r.bx = handle;
  CallDos(r);
}

// --- the command tail -----------------------------------------------------

uint32_t ReadNumber(uint8_t& at, uint8_t end) {
  uint32_t value = 0;
  while (at < end) {
    uint8_t c = FarReadByte(dos_psp_segment, at);
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    ++at;
  }
  return value;
}

bool Next(uint8_t& at, uint8_t end, char wanted) {
  if (at < end && FarReadByte(dos_psp_segment, at) == wanted) return ++at, true;
  return false;
}

void ReadCommandTail() {
  uint8_t at = 0x81;
  uint8_t end = static_cast<uint8_t>(at + FarReadByte(dos_psp_segment, 0x80));
  while (at < end) {
    char kind = static_cast<char>(FarReadByte(dos_psp_segment, at++));
    if (kind == 'X') gDumpAtExit = true;
    else if (kind == 'F') gLogFm = true;
    else if (kind == 'P') gLogPasses = true;
    else if (kind == 'W') gMeasureDelay = true;
    else if (kind == 'H') gHeapBytes = static_cast<uint16_t>(ReadNumber(at, end));
    else if (kind == 'C') gLogCommits = true;
    else if (kind == 'V') {
      gDosVersion = static_cast<uint16_t>(ReadNumber(at, end) << 8);
      if (Next(at, end, ':')) gDosVersion = static_cast<uint16_t>(gDosVersion | ReadNumber(at, end));
    }
    else if ((kind == 'K' || kind == 'B' || kind == 'D') && gRequestCount < kMostRequests) {
      Request& request = gRequests[gRequestCount++];
      request = {kind, ReadNumber(at, end), ' ', 0x39};
      if (Next(at, end, ':')) request.character = static_cast<uint8_t>(ReadNumber(at, end)), request.scan = 0;
      if (Next(at, end, ':')) request.scan = static_cast<uint8_t>(ReadNumber(at, end));
    }
  }
}

// --- what the requests do -------------------------------------------------

uint16_t NextRingOffset(uint16_t offset) { return offset + 2 > kKeyboardRingLast ? kKeyboardRingFirst : offset + 2; }

// As the keyboard interrupt does: at the tail, unless the ring is full.
void StoreKeystroke(uint8_t character, uint8_t scan) {
  asm volatile("cli" ::: "memory");
  uint16_t tail = BiosDataReadWord(kKeyboardTail);
  uint16_t next = NextRingOffset(tail);
  if (next != BiosDataReadWord(kKeyboardHead)) {
    BiosDataWriteWord(tail, static_cast<uint16_t>(character | scan << 8));
    BiosDataWriteWord(kKeyboardTail, next);
  }
  asm volatile("sti" ::: "memory");
}

// As the BIOS does on Ctrl-Break: the ring emptied, a 0000h keystroke
// stored, then interrupt 1Bh.
void CtrlBreak() {
  asm volatile("cli" ::: "memory");
  BiosDataWriteWord(kKeyboardHead, kKeyboardRingFirst);
  BiosDataWriteWord(kKeyboardTail, kKeyboardRingFirst);
  asm volatile("sti" ::: "memory");
  StoreKeystroke(0, 0);
  asm volatile("int $0x1B" ::: "memory");
}

void PutDecimal(char*& to, uint32_t value) {
  char digits[10];
  uint8_t count = 0;
  do digits[count++] = static_cast<char>('0' + value % 10), value /= 10;
  while (value != 0);
  while (count > 0) *to++ = digits[--count];
}

void WriteMachineState(const char* name) {
  uint16_t file = CreateFile(name);
  if (file == 0) return;
  uint8_t mode = BiosDataReadByte(0x49);
  WriteNear(file, &mode, 1);
  OutByte(kDacReadIndexPort, 0);
  uint8_t dac[48];
  for (uint16_t done = 0; done < 768; done += sizeof dac) {
    for (uint8_t& component : dac) component = InByte(kDacDataPort);
    WriteNear(file, dac, sizeof dac);
  }
  WriteFar(file, 0xA000, 0x0000, 0x8000);
  WriteFar(file, 0xA000, 0x8000, 0x8000);
  WriteFar(file, mode == 7 ? 0xB000 : 0xB800, 0, 4000);  // the monochrome buffer in mode 7
  uint8_t cursor[2] = {static_cast<uint8_t>(BiosDataReadByte(0x50) + 1), static_cast<uint8_t>(BiosDataReadByte(0x51) + 1)};
  WriteNear(file, cursor, 2);
  CloseFile(file);
}

void DumpAt(uint32_t retrace) {
  char name[16] = "R";
  char* end = name + 1;
  PutDecimal(end, retrace);
  const char* suffix = ".BIN";
  while (*suffix) *end++ = *suffix++;
  *end = '\0';
  WriteMachineState(name);
}

void ActOnRetrace(uint32_t retrace) {
  for (uint8_t i = 0; i < gRequestCount; ++i) {
    const Request& request = gRequests[i];
    if (request.retrace != retrace) continue;
    if (request.kind == 'K') StoreKeystroke(request.character, request.scan);
    else if (request.kind == 'B') CtrlBreak();
    else DumpAt(retrace);
  }
}

// --- pass timing and stack depth -----------------------------------------

uint16_t ReadTimerCounter() {
  asm volatile("cli" ::: "memory");
  OutByte(0x43, 0x00);
  uint8_t low = InByte(0x40);
  uint8_t high = InByte(0x40);
  asm volatile("sti" ::: "memory");
  return static_cast<uint16_t>(high << 8 | low);
}

// Timer counts (two a clock in the BIOS's mode 3) from the read that ends
// one retrace wait to the first read of the next: the work of one pass,
// ticks that came in it included.
void NotePass(uint8_t status) {
  uint16_t now = ReadTimerCounter();
  bool endsWait = gRetraceShowing && !(status & kRetraceBit);
  if (gPassStarted && gPasses < kMostPasses) {
    FarWriteWord(gPassLogSegment, static_cast<uint16_t>(gPasses * 4), static_cast<uint16_t>(gSeenRetraces));
    FarWriteWord(gPassLogSegment, static_cast<uint16_t>(gPasses * 4 + 2), static_cast<uint16_t>(gPassStart - now));
    ++gPasses;
  }
  gPassStarted = endsWait;
  if (endsWait) gPassStart = ReadTimerCounter();
}

// BIOS ticks that 1000 delays of 1 ms and one of 1000 ms take: 18.2 each.
void MeasureDelay() {
  uint16_t ticks[2];
  uint16_t start = BiosDataReadWord(0x6C);
  for (uint16_t i = 0; i < 1000; ++i) Delay(1);
  ticks[0] = static_cast<uint16_t>(BiosDataReadWord(0x6C) - start);
  start = BiosDataReadWord(0x6C);
  Delay(1000);
  ticks[1] = static_cast<uint16_t>(BiosDataReadWord(0x6C) - start);
  uint16_t file = CreateFile("DELAY.LOG");
  if (file == 0) return;
  WriteNear(file, ticks, sizeof ticks);
  CloseFile(file);
}

void FillStackPattern(uint8_t* bottom, uint8_t* end) {
  for (uint8_t* p = bottom; p < end; ++p) *p = kStackPattern;
}

uint16_t StackDepth(const uint8_t* bottom, const uint8_t* top) {
  const uint8_t* p = bottom;
  while (p < top && *p == kStackPattern) ++p;
  return static_cast<uint16_t>(top - p);
}

void WritePassLog() {
  uint16_t file = CreateFile("PASS.LOG");
  if (file == 0) return;
  uint16_t depths[2] = {StackDepth(dos_stack_bottom, dos_stack_top), StackDepth(dos_tick_stack, dos_tick_stack_top)};
  WriteNear(file, depths, sizeof depths);
  WriteFar(file, gPassLogSegment, 0, static_cast<uint16_t>(gPasses * 4));
  CloseFile(file);
}

void WriteFmLog() {
  uint16_t file = CreateFile("FM.LOG");
  if (file == 0) return;
  WriteNear(file, &gFadeTick, 2);
  WriteFar(file, gFmLogSegment, 0, static_cast<uint16_t>(gFmWrites * 4));
  CloseFile(file);
}

void CountingTickHandler() {
  ++gTicks;
  gInTickHandler = true;
  gProgramHandler();
  gInTickHandler = false;
}

// The guard build leaves a gap between the far block's pixels and the data
// segment; a pixel's address counted from the data segment, not from
// dos_far_segment, lands here.
void PoisonGuardGap() {
  uint16_t paragraphs = static_cast<uint16_t>(reinterpret_cast<uint32_t>(dos_guard_gap_paragraphs));
  for (uint16_t p = 0; p < paragraphs; ++p) FarFill({static_cast<uint16_t>(dos_data_segment - paragraphs + p), 0}, 0xE7, 16);
}

// Read from the vector table itself, not through DOS, which is what the
// runtime uses to set them.
uint32_t ReadVector(uint8_t number) {
  return static_cast<uint32_t>(FarReadWord(0, static_cast<uint16_t>(number * 4 + 2))) << 16 | FarReadWord(0, static_cast<uint16_t>(number * 4));
}

void WriteCommitLog() {
  uint16_t file = CreateFile("COMMIT.LOG");
  if (file == 0) return;
  WriteNear(file, &gCommits, 1);
  CloseFile(file);
}

void WriteVectorLog() {
  uint16_t file = CreateFile("VEC.LOG");
  if (file == 0) return;
  uint32_t vectors[4] = {gStartVectors[0], gStartVectors[1], ReadVector(0x1B), ReadVector(0x1C)};
  WriteNear(file, vectors, sizeof vectors);
  CloseFile(file);
}

}  // namespace

void HookStart() {
  gStartVectors[0] = ReadVector(0x1B);
  gStartVectors[1] = ReadVector(0x1C);
  ReadCommandTail();
  if (gLogFm) gFmLogSegment = AllocateParagraphs(kLogParagraphs);
  if (gLogPasses) gPassLogSegment = AllocateParagraphs(kLogParagraphs);
  PoisonGuardGap();
  // Below this frame, with room for the calls still to come from here.
  FillStackPattern(dos_stack_bottom, static_cast<uint8_t*>(__builtin_frame_address(0)) - 256);
  FillStackPattern(dos_tick_stack, dos_tick_stack_top);
  if (gMeasureDelay) MeasureDelay();
  ActOnRetrace(0);
}

void HookStatusRead(uint8_t status) {
  if (gLogPasses) NotePass(status);
  bool showing = status & kRetraceBit;
  bool newlySeen = showing && !gRetraceShowing;
  gRetraceShowing = showing;
  if (!newlySeen) return;
  ActOnRetrace(++gSeenRetraces);
}

void HookPortWrite(uint16_t port, uint8_t value) {
  if (port == kFmIndexPort) gFmIndex = value;
  if (port != kFmDataPort || !gLogFm || gFmWrites == kMostFmWrites) return;
  uint16_t at = static_cast<uint16_t>(gFmWrites * 4);
  FarWriteWord(gFmLogSegment, at, static_cast<uint16_t>(gTicks | (gInTickHandler ? kHandlerWrite : 0)));
  FarWriteByte(gFmLogSegment, static_cast<uint16_t>(at + 2), gFmIndex);
  FarWriteByte(gFmLogSegment, static_cast<uint16_t>(at + 3), value);
  ++gFmWrites;
}

void (*HookProgramHandler(void (*handler)()))() {
  gProgramHandler = handler;
  return &CountingTickHandler;
}

uint16_t HookedTicks() { return gTicks; }

uint16_t HookHeapBytes(uint16_t available) { return gHeapBytes < available ? gHeapBytes : available; }

uint16_t HookDosVersion(uint16_t reported) { return gDosVersion != 0 ? gDosVersion : reported; }

void HookCommit() { ++gCommits; }

void HookExit(uint8_t) {
  WriteVectorLog();
  if (gLogCommits) WriteCommitLog();
  if (gDumpAtExit) WriteMachineState("EXIT.BIN");
  if (gLogFm) WriteFmLog();
  if (gLogPasses) WritePassLog();
}
