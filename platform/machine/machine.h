// The emulated PC: one machine object that owns every device, the clock and
// the port map, reset by one call. The platform services in
// platform/emulated/ start every call with EnterCall() and reach the devices
// only through the functions declared here and in the device headers; front
// ends and tests look at the state through TheMachine().
#pragma once
#include <stdint.h>

#include <memory>
#include <vector>

#include "platform/api/interrupts.h"
#include "platform/api/video_bios.h"
#include "platform/machine/bios_data_area.h"
#include "platform/machine/clock.h"
#include "platform/machine/dac.h"
#include "platform/machine/fm_chip.h"
#include "platform/machine/observer.h"
#include "platform/machine/port_map.h"
#include "platform/machine/video.h"

struct MachineConfig {
  Adapter adapter = Adapter::Vga;
  bool fmChip = true;
  uint32_t heapBytes = 400 * 1024;  // what the runtime's heap can hand out
};

// Reads of a location that programs poll in a loop. A read that repeats the
// previous read of the same location, with nothing written and no event in
// between, lets the clock skip ahead to the next change.
enum class PolledLocation : uint8_t { InputStatus, KeyboardHead, KeyboardTail, Count };

struct Machine {
  MachineConfig config;
  VirtualClock clock;
  Video video;
  VgaDac dac;
  BiosDataArea bda;
  FmChip fm;
  PortMap ports;  // built at reset from the devices fitted
  InterruptHandler vectors[256] = {};
  bool interruptsEnabled = true;
  bool inTickHandler = false;
  bool tickPending = false;
  bool breakPending = false;  // Ctrl-Break seen; the text runtime acts on it
  uint64_t changeCount = 0;   // bumped by every write and every clock event
  struct Poll {
    uint64_t changeCount = ~0ull;
    uint32_t value = 0;
  } polls[static_cast<int>(PolledLocation::Count)];
  uint32_t heapUsed = 0;
  std::vector<std::unique_ptr<uint8_t[]>> heapBlocks;
  MachineObserver* observer = nullptr;
};

constexpr uint64_t kPortAccessNs = 1000;

Machine& TheMachine();
// Power-on: every device to its start state, the DOS prompt on the screen.
void ResetMachine(const MachineConfig& config);
void SetMachineObserver(MachineObserver* observer);

// The start of every platform call: a timer tick that has fallen due is
// delivered here when interrupts are enabled. Hands over the machine.
Machine& EnterCall();

// Moves the clock on, handling retrace starts and timer ticks on the way.
void MachineSpend(uint64_t ns);
// A busy wait of ns: timer ticks that fall due in it are delivered as they come.
void MachineBusyWait(uint64_t ns);

// A port access through the port map: 1 us an access. Repeated reads of the
// retrace status skip the clock to the next change (see MachinePolledRead).
uint8_t MachinePortIn(uint16_t port);
void MachinePortOut(uint16_t port, uint8_t value);

// A read of a polled location, by its port handler or by the BIOS data area's
// reads: read gives the location's value.
uint32_t MachinePolledRead(Machine& m, PolledLocation location, uint32_t (*read)(const Machine&));
// A trace event for the observer, at the present time; by the machine and by
// the port handlers.
void MachineTrace(Machine& m, TraceKind kind, uint8_t fieldCount = 0, uint32_t first = 0, uint32_t second = 0);

// The BIOS data area as programs read and write it: 1 us an access, like a
// port; repeated reads of an empty keyboard ring skip to the next change.
uint8_t MachineBiosReadByte(uint16_t offset);
uint16_t MachineBiosReadWord(uint16_t offset);
void MachineBiosWriteWord(uint16_t offset, uint16_t value);

// The keyboard ring as the runtime's own services use it.
Keystroke MachineTakeKeystroke();
void MachineEmptyKeyboardRing();
// True once for each Ctrl-Break since the last call.
bool MachineTakeBreak();

// Video BIOS services.
void MachineSetVideoMode(uint8_t mode);
DisplayCombination MachineReadDisplayCombination();
// The hardware cursor, with its copy in the BIOS data area (0-based).
void MachineSetCursor(uint8_t column, uint8_t row);

InterruptHandler MachineVector(uint8_t number);
void MachineSetVector(uint8_t number, InterruptHandler handler);
void MachineSetInterruptFlag(bool enabled);

// The runtime's heap: nullptr when it cannot give size bytes.
uint8_t* MachineAllocate(uint16_t size);
// The program is ending with the exit code.
void MachineProgramEnds(uint8_t exitCode);

// Inputs from the front end.
void MachineStoreKeystroke(uint8_t character, uint8_t scan);
void MachineCtrlBreak();

// The built-in vector 1Ch handler of the BIOS: returns at once.
void PowerOnTickHandler();
