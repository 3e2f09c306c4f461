// The emulated PC: one machine object that owns every device and the clock,
// reset by one call. The port map is in machine.cpp; the platform services
// in platform/emulated/ reach the devices only through the functions here.
#pragma once
#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/api/interrupts.h"
#include "platform/machine/bios_data_area.h"
#include "platform/machine/clock.h"
#include "platform/machine/dac.h"
#include "platform/machine/fm_chip.h"
#include "platform/machine/video.h"

struct MachineConfig {
  Adapter adapter = Adapter::Vga;
  bool fmChip = true;
  uint32_t heapBytes = 400 * 1024;  // what the runtime's heap can hand out
};

// What a front end learns from the machine as the program runs.
class MachineObserver {
 public:
  virtual ~MachineObserver() = default;
  // At the start of every vertical retrace, before the program runs on. The
  // front end stores its keystrokes, presents the frame, or writes dumps here.
  virtual void RetraceBegins(uint32_t retrace) = 0;
  // True when the front end records trace events.
  virtual bool Tracing() const { return false; }
  // One trace event: its name and its fields as JSON members ("mode":19).
  virtual void TraceEvent(const char* name, const std::string& fields) { (void)name, (void)fields; }
  // The program is ending with this exit code, after its last output.
  virtual void ProgramEnds(uint8_t exitCode) { (void)exitCode; }
  // Sound the FM card has made, in time order: interleaved stereo frames of
  // 16-bit samples at the chip's own rate of 49716 Hz.
  virtual void FmSamples(const int16_t* frames, size_t count) { (void)frames, (void)count; }
  // True when the front end uses that sound (a recording, a sound device);
  // otherwise the chip saves the work of rendering it.
  virtual bool WantsFmSamples() const { return false; }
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

// The port map.
uint8_t MachinePortIn(uint16_t port);
void MachinePortOut(uint16_t port, uint8_t value);

// At the entry of every platform call: a due timer tick is delivered here
// when interrupts are enabled.
void MachineEnterCall();
// Moves the clock on, handling retrace starts and timer ticks on the way.
void MachineSpend(uint64_t ns);
// A busy wait of ns: timer ticks that fall due in it are delivered as they come.
void MachineBusyWait(uint64_t ns);
// A read of a polled location through `read`. When the value repeats the
// previous read of the location with nothing changed since, the program would
// see the same value until the next change, so the clock moves there at once
// and the location is read again.
uint32_t MachinePolledRead(PolledLocation location, uint32_t (*read)());
void MachineNoteWrite();

// Inputs from the front end.
void MachineStoreKeystroke(uint8_t character, uint8_t scan);
void MachineCtrlBreak();

// Trace output, formatted only when the front end records it.
void MachineTrace(const char* name, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The built-in vector 1Ch handler of the BIOS: returns at once.
void PowerOnTickHandler();
