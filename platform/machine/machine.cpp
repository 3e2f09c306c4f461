#include "platform/machine/machine.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/api/ports.h"

namespace {

Machine gMachine;

constexpr char kStartPrompt[] = "C:\\>intro";

void WriteStartScreen(Machine& m) {
  for (size_t i = 0; i < sizeof kStartPrompt - 1; ++i) m.video.textMemory[i * 2] = kStartPrompt[i];
  m.video.cursorColumn = 0;
  m.video.cursorRow = 1;
  m.bda.bytes[kBiosCursorPosition] = m.video.cursorColumn;
  m.bda.bytes[kBiosCursorPosition + 1] = m.video.cursorRow;
}

void DeliverTick(Machine& m) {
  m.tickPending = false;
  m.interruptsEnabled = false;
  m.inTickHandler = true;
  m.vectors[kTimerTickVector]();
  m.inTickHandler = false;
  m.interruptsEnabled = true;
  ++m.changeCount;
}

void AdvanceTo(Machine& m, uint64_t target) {
  for (;;) {
    uint64_t nextRetrace = RetraceStartTime(m.clock, m.clock.retracesBegun + 1);
    uint64_t nextTick = TimerTickTime(m.clock.ticksDue + 1);
    uint64_t next = std::min(nextRetrace, nextTick);
    if (next > target) break;
    m.clock.now = next;
    ++m.changeCount;
    if (next == nextTick) {
      ++m.clock.ticksDue;
      CountTimerTick(m.bda);
      m.tickPending = true;
    }
    if (next == nextRetrace) {
      ++m.clock.retracesBegun;
      FmCatchUp(m.fm, m.clock.now, m.observer);
      if (m.observer) m.observer->RetraceBegins(m.clock.retracesBegun);
    }
  }
  m.clock.now = target;
}

uint64_t NextChangeTime(const Machine& m, bool retraceEdges) {
  uint64_t next = std::min(RetraceStartTime(m.clock, m.clock.retracesBegun + 1), TimerTickTime(m.clock.ticksDue + 1));
  if (retraceEdges) next = std::min(next, NextRetraceEdge(m.clock));
  return next;
}

}  // namespace

void PowerOnTickHandler() {}

Machine& TheMachine() { return gMachine; }

void ResetMachine(const MachineConfig& config) {
  MachineObserver* observer = gMachine.observer;
  gMachine = Machine{};
  Machine& m = gMachine;
  m.config = config;
  m.observer = observer;
  m.video.adapter = config.adapter;
  m.clock.frameRateMilliHz = FrameRateMilliHz(config.adapter);
  std::fill(std::begin(m.vectors), std::end(m.vectors), &PowerOnTickHandler);
  ResetBiosDataArea(m.bda);
  ResetFmChip(m.fm, config.fmChip);
  SetVideoMode(m.video, m.dac, config.adapter == Adapter::Mda ? 0x07 : 0x03);
  m.bda.bytes[kBiosVideoMode] = m.video.mode;
  WriteStartScreen(m);
}

void SetMachineObserver(MachineObserver* observer) { gMachine.observer = observer; }

uint8_t MachinePortIn(uint16_t port) {
  Machine& m = gMachine;
  switch (port) {
    case kDacPixelMaskPort:
    case kDacReadIndexPort:
    case kDacWriteIndexPort:
    case kDacDataPort: return HasDac(m.video.adapter) ? DacRead(m.dac, port) : 0xFF;
    case kFmIndexPort:
    case kFmDataPort: return FmRead(m.fm, port, m.clock.now);
    case kInputStatus1Port: return read_p3da(InVerticalRetrace(m.clock), m.video.adapter);
    default: return 0xFF;
  }
}

void MachinePortOut(uint16_t port, uint8_t value) {
  Machine& m = gMachine;
  MachineNoteWrite();
  switch (port) {
    case kDacPixelMaskPort:
    case kDacReadIndexPort:
    case kDacWriteIndexPort:
    case kDacDataPort:
      if (HasDac(m.video.adapter)) DacWrite(m.dac, port, value);
      break;
    case kFmIndexPort:
    case kFmDataPort: FmWrite(m.fm, port, value, m.clock.now, m.observer); break;
    default: break;
  }
}

void MachineEnterCall() {
  Machine& m = gMachine;
  if (m.tickPending && m.interruptsEnabled && !m.inTickHandler) DeliverTick(m);
}

void MachineSpend(uint64_t ns) { AdvanceTo(gMachine, gMachine.clock.now + ns); }

void MachineBusyWait(uint64_t ns) {
  Machine& m = gMachine;
  uint64_t end = m.clock.now + ns;
  while (m.clock.now < end) {
    AdvanceTo(m, std::min(end, TimerTickTime(m.clock.ticksDue + 1)));
    MachineEnterCall();
  }
}

uint32_t MachinePolledRead(PolledLocation location, uint32_t (*read)()) {
  Machine& m = gMachine;
  Machine::Poll& poll = m.polls[static_cast<int>(location)];
  uint32_t value = read();
  // A program that reads the keyboard ring again while it holds a keystroke
  // is about to take it, not waiting: only an empty ring is worth skipping.
  bool waiting = location == PolledLocation::InputStatus ||
                 ReadWord(m.bda, kKeyboardHead) == ReadWord(m.bda, kKeyboardTail);
  if (waiting && poll.changeCount == m.changeCount && poll.value == value) {
    AdvanceTo(m, NextChangeTime(m, location == PolledLocation::InputStatus));
    MachineEnterCall();
    value = read();
  }
  poll.changeCount = m.changeCount;
  poll.value = value;
  return value;
}

void MachineNoteWrite() { ++gMachine.changeCount; }

void MachineStoreKeystroke(uint8_t character, uint8_t scan) {
  MachineNoteWrite();
  if (StoreKeystroke(gMachine.bda, character, scan)) MachineTrace("key_stored", "\"char\":%u,\"scan\":%u", character, scan);
}

void MachineCtrlBreak() {
  MachineNoteWrite();
  ResetRingForBreak(gMachine.bda);
  gMachine.breakPending = true;
  MachineTrace("break", "%s", "");
}

void MachineTrace(const char* name, const char* format, ...) {
  MachineObserver* observer = gMachine.observer;
  if (!observer || !observer->Tracing()) return;
  char fields[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(fields, sizeof fields, format, args);
  va_end(args);
  observer->TraceEvent(name, fields);
}
