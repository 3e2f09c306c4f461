// The machine's I/O port map: for each of the 65536 ports, what a read and
// a write of it do. It is built at every reset from the devices fitted (the
// adapter decides whether the DAC is there, the configuration whether the FM
// card is); each device claims its own ports with its handlers, so an access
// is one lookup and only a device's handlers know its port numbers. A port
// no device claims reads FFh and loses its writes, as on an empty bus.
#pragma once
#include <stdint.h>

#include <vector>

struct Machine;

// Called by MachinePortIn and MachinePortOut, before the access's 1 us is spent.
struct PortHandlers {
  uint8_t (*read)(Machine& m);
  void (*write)(Machine& m, uint8_t value);
};

// For the ports nobody claims, and for the direction a device does not decode.
inline uint8_t ReadNothing(Machine&) { return 0xFF; }
inline void WriteNothing(Machine&, uint8_t) {}

constexpr uint32_t kPortCount = 0x10000;
constexpr PortHandlers kNoDevice = {ReadNothing, WriteNothing};

using PortMap = std::vector<PortHandlers>;  // kPortCount entries, by port number
