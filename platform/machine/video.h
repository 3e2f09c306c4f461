// The display adapter: video mode, hardware cursor, the colour text memory
// at B800h, the 64 KiB graphics window at A000h, and input status register 1.
//
//   3DAh  R  input status register 1
//            bit 3  vertical retrace in progress (the last 2 of 449 lines)
//            bit 0  display disabled (set here during the vertical retrace)
//            On the monochrome adapter there is no such port: it reads FFh.
//
// The BIOS mode set (int 10h, 00h) clears the mode's memory, homes the cursor
// and loads the adapter's default palette into the DAC.
// Not emulated: horizontal retrace, the attribute and sequencer registers
// (the text palette mapping is the BIOS default), planar VGA modes, the
// separate monochrome memory at B000h (the monochrome adapter shows the same
// text memory as the colour ones).
#pragma once
#include <stdint.h>

#include "platform/machine/dac.h"
#include "platform/machine/port_map.h"

enum class Adapter : uint8_t { Vga, Mcga, Ega, Cga, Mda, None };

struct Video {
  Adapter adapter = Adapter::Vga;
  uint8_t mode = 0x03;
  uint8_t cursorColumn = 0;  // 0-based
  uint8_t cursorRow = 0;     // 0-based
  uint8_t textMemory[0x8000] = {};
  uint8_t graphicsWindow[0x10000] = {};
};

constexpr uint16_t kTextColumns = 80;
constexpr uint16_t kTextRows = 25;
constexpr uint16_t kTextScreenBytes = kTextColumns * kTextRows * 2;  // the cells shown, character then attribute
constexpr uint16_t kTextMemoryMask = 0x7FFF;

bool HasDac(Adapter adapter);
bool HasRetraceStatus(Adapter adapter);
// Display combination code the BIOS reports; None has no such BIOS function.
uint8_t DisplayCode(Adapter adapter);
// Frame rate of the emulated monitor in thousandths of a hertz.
uint32_t FrameRateMilliHz(Adapter adapter);

// The DAC entry shown for text colour 0 to 15 (the BIOS default attribute
// controller palette of the colour text modes).
uint8_t TextColourDacEntry(uint8_t colour);
// Fixed RGB (6-bit components) of text colour 0 to 15 on adapters without DAC.
void FixedTextColour(uint8_t colour, uint8_t rgb[3]);

void SetVideoMode(Video& video, VgaDac& dac, uint8_t mode);
// Claims 3DAh on every adapter: the machine calls it at a reset.
void MapVideoPorts(PortMap& ports);

// Memory accesses by 16-bit offset: the graphics window wraps at 64 KiB, the
// text memory at its 32 KiB, as a segment offset into them does.
void WriteGraphicsByte(Video& video, uint16_t offset, uint8_t value);
void CopyIntoGraphics(Video& video, uint16_t offset, const uint8_t* source, uint16_t count);
void FillGraphics(Video& video, uint16_t offset, uint16_t count, uint8_t value);
void CopyIntoText(Video& video, uint16_t offset, const uint8_t* source, uint16_t count);
void CopyOutOfText(const Video& video, uint16_t offset, uint8_t* destination, uint16_t count);

// The text screen by cell (0-based column and row of the 80 x 25 screen).
void WriteTextCell(Video& video, uint8_t column, uint8_t row, uint8_t character, uint8_t attribute);
uint8_t TextCellAttribute(const Video& video, uint8_t column, uint8_t row);
// Every row up by one; the new bottom row blank in the attribute.
void ScrollTextUp(Video& video, uint8_t attribute);
