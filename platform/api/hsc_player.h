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

// An instrument's 12 bytes: register values for the two operators of its
// channel, each pair the carrier's byte then the modulator's (HscOperator),
// one for the channel, then the fine tune. One accessor a field, read by the
// player when it gives a channel an instrument and at each level or
// frequency write.
//   0, 1   20h  tremolo, vibrato, sustain, key-scale rate, multiplier
//   2, 3   40h  xx------  key-scale level
//               --xxxxxx  attenuation
//   4, 5   60h  attack and decay rates
//   6, 7   80h  sustain level and release rate
//   8      C0h  ----xxx-  feedback
//               -------x  connection: 1 when the modulator sounds too
//   9, 10  E0h  waveform
//   11          xxxx----  fine tune, added to the frequency's low byte
enum HscOperator : uint8_t { kHscCarrier = 0, kHscModulator = 1 };

constexpr uint8_t HscInstrumentBits(const uint8_t* instrument, uint8_t offset, uint8_t start, uint8_t count) {
  return static_cast<uint8_t>(instrument[offset] >> start & ((1u << count) - 1));
}
constexpr uint8_t HscCharacter(const uint8_t* i, HscOperator op) { return i[0 + op]; }
constexpr uint8_t HscKeyScaleLevel(const uint8_t* i, HscOperator op) { return HscInstrumentBits(i, 2 + op, 6, 2); }
constexpr uint8_t HscAttenuation(const uint8_t* i, HscOperator op) { return HscInstrumentBits(i, 2 + op, 0, 6); }
constexpr uint8_t HscAttackDecay(const uint8_t* i, HscOperator op) { return i[4 + op]; }
constexpr uint8_t HscSustainRelease(const uint8_t* i, HscOperator op) { return i[6 + op]; }
constexpr uint8_t HscFeedbackConnection(const uint8_t* i) { return i[8]; }
constexpr uint8_t HscConnection(const uint8_t* i) { return HscInstrumentBits(i, 8, 0, 1); }
constexpr uint8_t HscWaveform(const uint8_t* i, HscOperator op) { return i[9 + op]; }
constexpr uint8_t HscFineTune(const uint8_t* i) { return HscInstrumentBits(i, 11, 4, 4); }

enum HscOperation : uint8_t {
  kHscStart = 0,  // module address, polling switch, chaining switch
  kHscStop = 2,
  kHscFade = 3,
};

// Called by the intro's music control: start (returns at once, the song
// then plays from the tick), fade (one volume step per tick from the next
// tick on) and stop (tick vector put back, chip silenced).
void HscPlayer(uint8_t operation, const uint8_t* module, uint8_t polling, uint8_t chaining);
