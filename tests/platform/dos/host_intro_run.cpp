/*
 * Records what the intro does while it runs, by standing between it and the machine's ports,
 * interrupt vectors and song player. RunHostIntro arms the global gWatch, and the __wrap_
 * functions pass each call on to its __real_ counterpart and note what they need. Status reads
 * drive the keystroke and the dumps, while tick calls stamp the FM writes. With gWatch.run null
 * the wrappers only forward.
 */
#include "tests/platform/dos/host_intro_run.h"

#include <algorithm>

#include "platform/api/hsc_player.h"
#include "platform/api/interrupts.h"
#include "platform/api/ports.h"
#include "platform/api/runtime.h"
#include "platform/api/text_output.h"
#include "platform/machine/machine.h"

extern "C" {
// The linker wraps symbol names, so the mangled C++ name is spelled out and extern "C" keeps it
// from being mangled again.
uint8_t __real__Z6PortInt(uint16_t port);
void __real__Z7PortOutth(uint16_t port, uint8_t value);
void __real__Z18SetInterruptVectorhPFvvE(uint8_t number, InterruptHandler handler);
void __real__Z9HscPlayerhPKhhh(uint8_t operation, const uint8_t* module, uint8_t polling, uint8_t chaining);
}

namespace {

struct Watch {
  uint32_t keyAt = 0;
  std::vector<uint32_t> dumpAt;
  uint32_t seenRetraces = 0;
  bool retraceShowing = false;
  uint8_t fmIndex = 0;
  uint16_t ticks = 0;
  bool inTickHandler = false;
  InterruptHandler programHandler = nullptr;
  HostIntroRun* run = nullptr;
};

Watch gWatch;

HostState TakeState() {
  const Machine& m = TheMachine();
  HostState state;
  state.mode = m.video.mode;
  state.dac.assign(std::begin(m.dac.components), std::end(m.dac.components));
  state.window.assign(std::begin(m.video.graphicsWindow), std::end(m.video.graphicsWindow));
  state.text.assign(m.video.textMemory, m.video.textMemory + 4000);
  state.cursorColumn = static_cast<uint8_t>(m.video.cursorColumn + 1);
  state.cursorRow = static_cast<uint8_t>(m.video.cursorRow + 1);
  return state;
}

// Counts rising edges of bit 0x08: reads of 0, 8, 8, 0, 8 count two retraces. The first is number
// 1, so a keyAt of 0 stores no key.
void SeeStatus(uint8_t status) {
  bool showing = status & 0x08;
  bool newlySeen = showing && !gWatch.retraceShowing;
  gWatch.retraceShowing = showing;
  if (!newlySeen) return;
  uint32_t seen = ++gWatch.seenRetraces;
  if (seen == gWatch.keyAt) MachineStoreKeystroke(' ', 0x39);
  if (std::find(gWatch.dumpAt.begin(), gWatch.dumpAt.end(), seen) != gWatch.dumpAt.end())
    gWatch.run->states[seen] = TakeState();
}

void CountingTickHandler() {
  // Counted before the call, so writes made in the first tick carry 1 and those before it 0.
  ++gWatch.ticks;
  gWatch.inTickHandler = true;
  gWatch.programHandler();
  gWatch.inTickHandler = false;
}

}  // namespace

extern "C" uint8_t __wrap__Z6PortInt(uint16_t port) {
  uint8_t value = __real__Z6PortInt(port);
  if (gWatch.run && port == kInputStatus1Port) SeeStatus(value);
  return value;
}

extern "C" void __wrap__Z7PortOutth(uint16_t port, uint8_t value) {
  __real__Z7PortOutth(port, value);
  if (!gWatch.run) return;
  if (port == kFmIndexPort) gWatch.fmIndex = value;
  if (port == kFmDataPort) gWatch.run->fmWrites.push_back({gWatch.ticks, gWatch.fmIndex, value, gWatch.inTickHandler});
}

extern "C" void __wrap__Z18SetInterruptVectorhPFvvE(uint8_t number, InterruptHandler handler) {
  // The power-on handler goes in unwrapped and uncounted.
  if (handler == &PowerOnTickHandler || !gWatch.run) return __real__Z18SetInterruptVectorhPFvvE(number, handler);
  // Set before the vector changes, since CountingTickHandler calls through it.
  gWatch.programHandler = handler;
  __real__Z18SetInterruptVectorhPFvvE(number, &CountingTickHandler);
}

extern "C" void __wrap__Z9HscPlayerhPKhhh(uint8_t operation, const uint8_t* module, uint8_t polling, uint8_t chaining) {
  if (gWatch.run && operation == kHscFade) gWatch.run->fadeTick = gWatch.ticks;
  __real__Z9HscPlayerhPKhhh(operation, module, polling, chaining);
}

HostIntroRun RunHostIntro(uint32_t keyAt, const std::vector<uint32_t>& dumpAt) {
  HostIntroRun run;
  gWatch = Watch{};
  gWatch.keyAt = keyAt;
  gWatch.dumpAt = dumpAt;
  gWatch.run = &run;
  ResetMachine(MachineConfig{});
  TextStart();
  ProgramMain();
  // The hooks must let go of run, a local, before it is returned.
  gWatch.run = nullptr;
  return run;
}
