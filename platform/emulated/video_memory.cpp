// The video memory windows of the emulated PC. Memory accesses cost no
// machine time; only ports and the BIOS data area do.
#include "platform/api/video_memory.h"

#include <cstring>

#include "platform/machine/machine.h"

namespace {

uint8_t* Window() { return TheMachine().video.graphicsWindow; }
uint8_t* Text() { return TheMachine().video.textMemory; }

// Splits a run at the end of a window of `size` bytes (a power of two) so that
// it continues at offset 0, as a 16-bit segment offset does.
template <typename Copy>
void ForEachWrappedPiece(uint32_t size, uint16_t offset, uint16_t count, Copy copy) {
  uint32_t start = offset & (size - 1);
  uint32_t done = 0;
  while (done < count) {
    uint32_t piece = std::min<uint32_t>(count - done, size - start);
    copy(start, done, piece);
    done += piece;
    start = 0;
  }
}

}  // namespace

void VgaWindowWrite(uint16_t offset, uint8_t value) {
  MachineEnterCall();
  Window()[offset] = value;
}

uint8_t VgaWindowRead(uint16_t offset) {
  MachineEnterCall();
  return Window()[offset];
}

void VgaWindowCopyIn(uint16_t offset, const uint8_t* source, uint16_t count) {
  MachineEnterCall();
  ForEachWrappedPiece(0x10000, offset, count,
                      [&](uint32_t at, uint32_t from, uint32_t n) { std::memcpy(Window() + at, source + from, n); });
}

void VgaWindowFill(uint16_t offset, uint16_t count, uint8_t value) {
  MachineEnterCall();
  ForEachWrappedPiece(0x10000, offset, count, [&](uint32_t at, uint32_t, uint32_t n) { std::memset(Window() + at, value, n); });
}

void TextBufferWrite(uint16_t offset, uint8_t value) {
  MachineEnterCall();
  Text()[offset & kTextMemoryMask] = value;
}

uint8_t TextBufferRead(uint16_t offset) {
  MachineEnterCall();
  return Text()[offset & kTextMemoryMask];
}

void TextBufferCopyIn(uint16_t offset, const uint8_t* source, uint16_t count) {
  MachineEnterCall();
  ForEachWrappedPiece(kTextMemoryMask + 1, offset, count,
                      [&](uint32_t at, uint32_t from, uint32_t n) { std::memcpy(Text() + at, source + from, n); });
}

void TextBufferCopyOut(uint16_t offset, uint8_t* destination, uint16_t count) {
  MachineEnterCall();
  ForEachWrappedPiece(kTextMemoryMask + 1, offset, count,
                      [&](uint32_t at, uint32_t to, uint32_t n) { std::memcpy(destination + to, Text() + at, n); });
}
