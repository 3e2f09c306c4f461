// The video memory windows: the graphics window at A000h and the colour text
// buffer at B800h, whose 32 KiB wrap like the emulated PC's text memory. A
// monochrome adapter (BIOS mode 7) shows its text at B000h instead, so in
// that mode the text buffer is read and written there.
#include "platform/api/video_memory.h"

#include "platform/api/video_bios.h"
#include "platform/dos/real_mode.h"

namespace {

constexpr uint16_t kGraphicsSegment = 0xA000;
constexpr uint16_t kColourTextSegment = 0xB800;
constexpr uint16_t kMonochromeTextSegment = 0xB000;
constexpr uint8_t kMonochromeMode = 7;
constexpr uint32_t kGraphicsBytes = 0x10000;
constexpr uint32_t kTextBytes = 0x8000;
// The longest run one string instruction moves: a converted pointer's
// offset (0 to 15) plus this stays inside its segment.
constexpr uint32_t kLongestRun = 0xFFF0;

uint16_t Wrapped(uint32_t offset, uint32_t windowBytes) { return static_cast<uint16_t>(offset & (windowBytes - 1)); }

uint32_t Smallest(uint32_t a, uint32_t b) { return a < b ? a : b; }

// The bytes from pointer on that lie in one place: the near data ends where
// the far block's pixels begin.
uint32_t RunInPlace(uint32_t pointer) {
  uint32_t split = reinterpret_cast<uint32_t>(dos_far_split);
  return pointer < split ? Smallest(split - pointer, kLongestRun) : kLongestRun;
}

// Moves count bytes between memory and a window from offset on, in runs
// that neither pass the window's end (the offset wraps to 0 there) nor the
// end of the near data.
template <bool intoWindow>
void CopyWindow(uint16_t segment, uint32_t windowBytes, uint16_t offset, const uint8_t* memory, uint16_t count) {
  uint32_t at = Wrapped(offset, windowBytes);
  uint32_t pointer = reinterpret_cast<uint32_t>(memory);
  while (count > 0) {
    uint32_t run = Smallest(Smallest(count, windowBytes - at), RunInPlace(pointer));
    FarAddress window = {segment, static_cast<uint16_t>(at)};
    FarAddress near = FarAddressOf(reinterpret_cast<const void*>(pointer));
    if (intoWindow) FarCopy(window, near, static_cast<uint16_t>(run));
    else FarCopy(near, window, static_cast<uint16_t>(run));
    at = Wrapped(at + run, windowBytes);
    pointer += run;
    count = static_cast<uint16_t>(count - run);
  }
}

uint16_t TextSegment() { return BiosVideoMode() == kMonochromeMode ? kMonochromeTextSegment : kColourTextSegment; }

}  // namespace

void VgaWindowWrite(uint16_t offset, uint8_t value) { FarWriteByte(kGraphicsSegment, offset, value); }

void VgaWindowCopyIn(uint16_t offset, const uint8_t* source, uint16_t count) {
  CopyWindow<true>(kGraphicsSegment, kGraphicsBytes, offset, source, count);
}

void VgaWindowFill(uint16_t offset, uint16_t count, uint8_t value) {
  uint32_t at = offset;
  while (count > 0) {
    uint32_t run = Smallest(count, Smallest(kGraphicsBytes - at, kLongestRun));
    FarFill({kGraphicsSegment, static_cast<uint16_t>(at)}, value, static_cast<uint16_t>(run));
    at = Wrapped(at + run, kGraphicsBytes);
    count = static_cast<uint16_t>(count - run);
  }
}

void TextBufferCopyIn(uint16_t offset, const uint8_t* source, uint16_t count) {
  CopyWindow<true>(TextSegment(), kTextBytes, offset, source, count);
}

void TextBufferCopyOut(uint16_t offset, uint8_t* destination, uint16_t count) {
  CopyWindow<false>(TextSegment(), kTextBytes, offset, destination, count);
}
