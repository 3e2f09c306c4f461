/*
 * Runs the one global machine: port and data area accesses act on the devices and then move the
 * virtual clock on. AdvanceTo stops at each timer tick and retrace start on the way, updates the
 * counters and only marks a tick as pending. The program's tick handler runs later, from
 * EnterCall, a busy wait or a skipped poll. changeCount links writes and clock events to polling:
 * while it stands still, the same value read twice is taken for a waiting loop. ResetMachine must
 * run before any port access, since it builds the port map.
 */
#include "platform/machine/machine.h"

#include <algorithm>
#include <utility>

#include "platform/api/bios_data.h"

namespace {

Machine gMachine;

constexpr char kStartPrompt[] = "C:\\>intro";
constexpr uint8_t kTextMode = 0x03, kMonochromeTextMode = 0x07;

void WriteStartScreen(Machine& m) {
  // The array size includes the closing zero, which is left out: nine characters land in columns 0
  // to 8 of row 0.
  for (uint8_t i = 0; i < sizeof kStartPrompt - 1; ++i) WriteTextCell(m.video, i, 0, kStartPrompt[i], 0x07);
  MachineSetCursor(0, 1);
}

void NoteWrite(Machine& m) { ++m.changeCount; }

void DeliverTick(Machine& m) {
  // Cleared before the call, so a tick that falls due inside the handler is kept for a later
  // delivery. The flag holds a single tick: if two fall due while interrupts are off, the handler
  // runs once, although CountTimerTick has counted both.
  m.tickPending = false;
  m.interruptsEnabled = false;
  m.inTickHandler = true;
  m.vectors[kTimerTickVector]();
  m.inTickHandler = false;
  m.interruptsEnabled = true;
  ++m.changeCount;
}

void DeliverDueTick(Machine& m) {
  // inTickHandler prevents nesting even when the handler itself switches interrupts back on.
  if (m.tickPending && m.interruptsEnabled && !m.inTickHandler) DeliverTick(m);
}

void AdvanceTo(Machine& m, uint64_t target) {
  for (;;) {
    uint64_t nextRetrace = RetraceStartTime(m.clock, m.clock.retracesBegun + 1);
    uint64_t nextTick = TimerTickTime(m.clock.ticksDue + 1);
    uint64_t next = std::min(nextRetrace, nextTick);
    if (next > target) break;
    // The clock stands at the event's own time while the event is handled, so sound is rendered up
    // to that moment and not up to the target.
    m.clock.now = next;
    ++m.changeCount;
    if (next == nextTick) {
      ++m.clock.ticksDue;
      CountTimerTick(m.bda);
      m.tickPending = true;
    }
    // Not an else branch: a tick and a retrace start can fall on the same nanosecond, and both
    // must be counted.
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
  // AdvanceTo has no event for the end of a retrace, so a program polling the retrace status needs
  // this extra edge to see the signal drop.
  if (retraceEdges) next = std::min(next, NextRetraceEdge(m.clock));
  return next;
}

uint32_t ReadHead(const Machine& m) { return ReadWord(m.bda, kKeyboardHead); }
uint32_t ReadTail(const Machine& m) { return ReadWord(m.bda, kKeyboardTail); }

void MapPorts(Machine& m) {
  m.ports.assign(kPortCount, kNoDevice);
  MapVideoPorts(m.ports);
  if (HasDac(m.video.adapter)) MapDacPorts(m.ports);
  if (m.config.fmChip) MapFmPorts(m.ports);
}

}  // namespace

void PowerOnTickHandler() {}

void MachineTrace(Machine& m, TraceKind kind, uint8_t fieldCount, uint32_t first, uint32_t second) {
  if (!m.observer) return;
  TraceEvent event{kind, fieldCount, {first, second}, m.clock.now / 1000, m.clock.retracesBegun};
  m.observer->Trace(event);
}

// When the value repeats the previous read of the location with nothing
// changed since, the program would see the same value until the next change,
// so the clock moves there at once and the location is read again.
uint32_t MachinePolledRead(Machine& m, PolledLocation location, uint32_t (*read)(const Machine&)) {
  Machine::Poll& poll = m.polls[static_cast<int>(location)];
  uint32_t value = read(m);
  // A program that reads the keyboard ring again while it holds a keystroke
  // is about to take it, not waiting: only an empty ring is worth skipping.
  bool waiting = location == PolledLocation::InputStatus || RingEmpty(m.bda);
  // A fresh Poll holds a changeCount of all ones, so the first read after a reset does not skip.
  if (waiting && poll.changeCount == m.changeCount && poll.value == value) {
    AdvanceTo(m, NextChangeTime(m, location == PolledLocation::InputStatus));
    // The tick handler may change the polled location, so it has to run before the second read.
    DeliverDueTick(m);
    value = read(m);
  }
  poll.changeCount = m.changeCount;
  poll.value = value;
  return value;
}

Machine& TheMachine() { return gMachine; }

void ResetMachine(const MachineConfig& config) {
  MachineObserver* observer = gMachine.observer;
  // Replacing the whole object also frees the heap blocks, so pointers from MachineAllocate end
  // here. The observer is carried over by hand.
  gMachine = Machine{};
  Machine& m = gMachine;
  m.config = config;
  m.observer = observer;
  m.video.adapter = config.adapter;
  m.clock.frameRateMilliHz = FrameRateMilliHz(config.adapter);
  // DeliverTick calls straight through this table, so each vector needs a callable handler from
  // the start.
  std::fill(std::begin(m.vectors), std::end(m.vectors), &PowerOnTickHandler);
  ResetBiosDataArea(m.bda);
  // The sound core and the port map follow the same fmChip setting: the data port's handler uses
  // the core, which exists only when the card is present.
  ResetFmChip(m.fm, config.fmChip);
  MapPorts(m);
  SetVideoMode(m.video, m.dac, config.adapter == Adapter::Mda ? kMonochromeTextMode : kTextMode);
  m.bda.bytes[kBiosVideoMode] = m.video.mode;
  WriteStartScreen(m);
}

void SetMachineObserver(MachineObserver* observer) { gMachine.observer = observer; }

Machine& EnterCall() {
  DeliverDueTick(gMachine);
  return gMachine;
}

void MachineSpend(uint64_t ns) { AdvanceTo(gMachine, gMachine.clock.now + ns); }

void MachineBusyWait(uint64_t ns) {
  Machine& m = gMachine;
  uint64_t end = m.clock.now + ns;
  while (m.clock.now < end) {
    // Stopping at each tick lets its handler run on time. Ticks come about every 54.9 ms, so a
    // wait of 120 ms from power-on pauses at 54.9 and 109.9 ms. The end is fixed beforehand, so
    // time spent inside a handler counts towards the wait.
    AdvanceTo(m, std::min(end, TimerTickTime(m.clock.ticksDue + 1)));
    DeliverDueTick(m);
  }
}

uint8_t MachinePortIn(uint16_t port) {
  uint8_t value = gMachine.ports[port].read(gMachine);
  // Time is charged after the read, so an event falling within this microsecond shows up only in a
  // later access.
  MachineSpend(kPortAccessNs);
  return value;
}

void MachinePortOut(uint16_t port, uint8_t value) {
  NoteWrite(gMachine);
  gMachine.ports[port].write(gMachine, value);
  MachineSpend(kPortAccessNs);
}

uint8_t MachineBiosReadByte(uint16_t offset) {
  uint8_t value = gMachine.bda.bytes[offset & 0xFF];
  MachineSpend(kPortAccessNs);
  return value;
}

uint16_t MachineBiosReadWord(uint16_t offset) {
  Machine& m = gMachine;
  uint32_t value;
  if (offset == kKeyboardHead) value = MachinePolledRead(m, PolledLocation::KeyboardHead, ReadHead);
  else if (offset == kKeyboardTail) value = MachinePolledRead(m, PolledLocation::KeyboardTail, ReadTail);
  else value = ReadWord(m.bda, offset);
  MachineSpend(kPortAccessNs);
  return static_cast<uint16_t>(value);
}

void MachineBiosWriteWord(uint16_t offset, uint16_t value) {
  Machine& m = gMachine;
  NoteWrite(m);
  Keystroke taken;
  // Head writes go through WriteHead, which reports when a keystroke has been consumed; other
  // words are stored as they are.
  if (offset != kKeyboardHead) WriteWord(m.bda, offset, value);
  else if (WriteHead(m.bda, value, taken)) MachineTrace(m, TraceKind::KeyTaken, 2, taken.character, taken.scan);
  MachineSpend(kPortAccessNs);
}

Keystroke MachineTakeKeystroke() {
  Machine& m = gMachine;
  NoteWrite(m);
  Keystroke key = TakeKeystroke(m.bda);
  MachineTrace(m, TraceKind::KeyTaken, 2, key.character, key.scan);
  return key;
}

void MachineEmptyKeyboardRing() { EmptyRing(gMachine.bda); }

// Asking clears the flag, so the next call returns false until MachineCtrlBreak sets it again.
bool MachineTakeBreak() { return std::exchange(gMachine.breakPending, false); }

void MachineSetVideoMode(uint8_t mode) {
  Machine& m = gMachine;
  NoteWrite(m);
  SetVideoMode(m.video, m.dac, mode);
  m.bda.bytes[kBiosVideoMode] = mode;
  MachineTrace(m, TraceKind::VideoMode, 1, mode);
}

DisplayCombination MachineReadDisplayCombination() {
  Machine& m = gMachine;
  Adapter adapter = m.video.adapter;
  DisplayCombination answer{adapter != Adapter::None, DisplayCode(adapter)};
  MachineTrace(m, TraceKind::DisplayCode, answer.supported ? 2 : 1, answer.supported, answer.activeCode);
  return answer;
}

void MachineSetCursor(uint8_t column, uint8_t row) {
  Machine& m = gMachine;
  m.video.cursorColumn = column;
  m.video.cursorRow = row;
  SetCursorPosition(m.bda, column, row);
}

InterruptHandler MachineVector(uint8_t number) { return gMachine.vectors[number]; }

void MachineSetVector(uint8_t number, InterruptHandler handler) {
  Machine& m = gMachine;
  NoteWrite(m);
  m.vectors[number] = handler;
  // The second field is 1 when the built-in handler is put back and 0 for any other handler.
  MachineTrace(m, TraceKind::Vector, 2, number, handler == &PowerOnTickHandler);
}

void MachineSetInterruptFlag(bool enabled) { gMachine.interruptsEnabled = enabled; }

uint8_t* MachineAllocate(uint16_t size) {
  Machine& m = gMachine;
  // This check keeps heapUsed at or below heapBytes, so the subtraction cannot wrap. With 600
  // bytes left, a request for 600 succeeds and one for 601 gets nullptr.
  if (size > m.config.heapBytes - m.heapUsed) return nullptr;
  m.heapUsed += size;
  // Blocks start zeroed and live until the next reset. Growing the vector moves only the owning
  // pointers, so addresses already handed out stay valid.
  m.heapBlocks.push_back(std::make_unique<uint8_t[]>(size));
  return m.heapBlocks.back().get();
}

void MachineProgramEnds(uint8_t exitCode) {
  Machine& m = gMachine;
  MachineTrace(m, TraceKind::Exit, 1, exitCode);
  if (m.observer) m.observer->ProgramEnds(exitCode);
}

void MachineStoreKeystroke(uint8_t character, uint8_t scan) {
  Machine& m = gMachine;
  NoteWrite(m);
  // A keystroke dropped by a full ring leaves no trace event.
  if (StoreKeystroke(m.bda, character, scan)) MachineTrace(m, TraceKind::KeyStored, 2, character, scan);
}

void MachineCtrlBreak() {
  Machine& m = gMachine;
  NoteWrite(m);
  ResetRingForBreak(m.bda);
  // The ring now holds the single 0000h keystroke, while this flag waits separately for
  // MachineTakeBreak.
  m.breakPending = true;
  MachineTrace(m, TraceKind::Break);
}
