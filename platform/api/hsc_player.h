// The module player for HSC-Tracker songs on the FM chip, driven by the
// timer tick. One entry point takes the operation number.
#pragma once
#include <stdint.h>

// The module as the player reads it from the song buffer: 128 instruments of
// 12 bytes, an order list of 51 positions (a pattern, 80h-FEh a jump, FFh the
// end), then the patterns one after the other, each 64 rows of 9 events of a
// note byte (02h-61h a note, 7Fh key off, 80h an instrument change) and an
// effect byte.
constexpr uint16_t kHscBufferBytes = 6000;  // the song buffer; nothing behind it is read
constexpr uint16_t kHscInstrumentBytes = 12;
constexpr uint16_t kHscOrderList = 0x600;
constexpr uint8_t kHscOrderPositions = 51;
constexpr uint16_t kHscPatterns = 0x633;
constexpr uint16_t kHscPatternBytes = 1152;
constexpr uint8_t kHscRows = 64;
constexpr uint8_t kHscChannels = 9;
constexpr uint8_t kHscFirstNote = 0x02;
constexpr uint8_t kHscLastNote = 0x61;
constexpr uint8_t kHscKeyOff = 0x7F;
constexpr uint8_t kHscInstrumentChange = 0x80;
constexpr uint8_t kHscFirstJump = 0x80;
constexpr uint8_t kHscEndOfOrders = 0xFF;

enum HscOperation : uint8_t {
  kHscStart = 0,  // module address, polling switch, chaining switch
  kHscStop = 2,
  kHscFade = 3,
};

// Called by the intro's music control: start (returns at once, the song
// then plays from the tick), fade (one volume step per tick from the next
// tick on) and stop (tick vector put back, chip silenced).
void HscPlayer(uint8_t operation, const uint8_t* module, uint8_t polling, uint8_t chaining);
