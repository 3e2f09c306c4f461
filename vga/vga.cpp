/*
 * Drives the VGA through BIOS calls, ports and the video window, and reads keys straight from the
 * BIOS data area. Drawing goes to the window at 16-bit offsets, while colours go to the DAC ports.
 * State kept between calls is the keyboard head in BIOS data and a frame counter for adapters
 * without a status port.
 */
#include "vga/vga.h"

#include "platform/api/bios_data.h"
#include "platform/api/ports.h"
#include "platform/api/text_output.h"
#include "platform/api/video_bios.h"
#include "platform/api/video_memory.h"

namespace {

constexpr uint8_t kVerticalRetraceBit = 0x08;
// A monochrome adapter has no colour status port: the bus reads FFh there.
constexpr uint8_t kNoStatusPort = 0xFF;

constexpr uint8_t kFirstScanCodeKey = 0x7F;


// Without a retrace signal the wait is paced at 60 frames a second by the
// millisecond delay: 17, 17 and 16 ms make 50 ms for three frames.
void WaitMonochromeFrame() {
  static uint8_t frameInCycle = 0;
  Delay(frameInCycle == 2 ? 16 : 17);
  frameInCycle = static_cast<uint8_t>((frameInCycle + 1) % 3);
}

uint16_t AdvanceRingOffset(uint16_t offset) {
  ++offset;
  return offset > kKeyboardRingLast ? kKeyboardRingFirst : offset;
}

}  // namespace

void SetGraphicsMode() { BiosSetVideoMode(0x13); }

void SetTextMode() { BiosSetVideoMode(0x03); }

// Waits for the retrace bit to set, then to clear, so a call made during a retrace returns when
// that same one ends.
void WaitRetrace() {
  uint8_t status = PortIn(kInputStatus1Port);
  if (status == kNoStatusPort) return WaitMonochromeFrame();
  while (!(status & kVerticalRetraceBit)) status = PortIn(kInputStatus1Port);
  while (PortIn(kInputStatus1Port) & kVerticalRetraceBit) {
  }
}

void SetDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  // A full mask lets all eight bits of a pixel select its DAC entry.
  PortOut(kDacPixelMaskPort, 0xFF);
  PortOut(kDacWriteIndexPort, index);
  PortOut(kDacDataPort, red);
  PortOut(kDacDataPort, green);
  PortOut(kDacDataPort, blue);
}

uint16_t PixelOffset(uint16_t x, uint16_t y) {
  uint16_t y8 = y & 0xFF;
  // 256 + 64 makes the 320-byte row: x = 10, y = 2 gives 10 + 512 + 128 = 650.
  return static_cast<uint16_t>(x + 256 * y8 + 64 * y8);
}

void FillRun(uint16_t offset, uint16_t count, uint8_t value) { VgaWindowFill(offset, count, value); }

void FillRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
  // The 32-bit counters let the loops end even when a corner is 32767.
  for (int32_t x = x1; x <= x2; ++x)
    for (int32_t y = y1; y <= y2; ++y) VgaWindowWrite(static_cast<uint16_t>(y * kScreenWidth + x), colour);
}

bool KeyWaiting() { return BiosDataReadWord(kKeyboardHead) != BiosDataReadWord(kKeyboardTail); }

uint8_t ReadBufferedKey() {
  while (!KeyWaiting()) {
  }
  uint16_t head = BiosDataReadWord(kKeyboardHead);
  uint8_t character = BiosDataReadByte(head);
  head = AdvanceRingOffset(head);
  BiosDataWriteWord(kKeyboardHead, head);
  uint8_t scan = BiosDataReadByte(head);
  head = AdvanceRingOffset(head);
  BiosDataWriteWord(kKeyboardHead, head);
  // Character 41h is returned itself; 7Fh or E0h yields the scan byte instead.
  return character < kFirstScanCodeKey ? character : scan;
}
