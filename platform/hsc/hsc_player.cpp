// The HSC-Tracker module player on the timer tick.
//
// Module layout, as offsets into the 6000-byte song buffer:
//   0000h  128 instruments of 12 bytes (their fields in hsc_player.h)
//   0600h  order list, positions 0 to 50:
//            00h-7Fh pattern, 80h-FEh jump to position (entry - 80h), FFh end
//   0633h  patterns of 64 rows x 9 channels x (note byte, effect byte)
//
// Note bytes: 00h none, 7Fh key off, 80h instrument change (the effect byte
// names it), 02h-61h a note. Effect bytes: 00h none, 01h pattern break,
// 1yh / 2yh frequency slide up / down by y + 1, Ayh / Byh carrier / modulator
// attenuation 4y, Cyh both (the modulator only when it sounds), Fyh speed:
// a row every y + 1 ticks; any other effect byte sets the speed from its low
// nibble as Fyh does.
//
// Everything the player reads lies in the song buffer: the bytes of a pattern
// that reach past its 6000 bytes read as 0, empty events. So pattern 3 (from
// 13B3h) plays rows 0 to 52 from the buffer and, of row 53, channel 0's event
// and channel 1's note byte; the rest of it and every later pattern read empty.
// Note bytes without a settled meaning (01h, 62h-7Eh, 81h-FFh) play no note
// but leave their effect byte to act, as after a note byte of 00h.
//
// The polling switch is not provided: the intro always plays from the tick.
#include "platform/api/hsc_player.h"

#include <stdint.h>

#include "platform/api/fm_registers.h"
#include "platform/api/interrupts.h"
#include "platform/api/ports.h"

namespace {

constexpr uint8_t kJumpTargetsToStart = 49;  // a jump to 49 or beyond goes to position 0
constexpr uint8_t kRowBytes = kHscChannels * 2;

constexpr uint8_t kKeyOn = 0x20;
constexpr uint8_t kSilent = 63;
constexpr uint8_t kStartTicksPerRow = 2;
constexpr uint8_t kFastestRelease = 0x0F;  // 80h: sustain level 0, release rate 15

constexpr uint8_t kModulatorOffset[kHscChannels] = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11, 0x12};
constexpr uint8_t kCarrierOffset = 3;
constexpr uint16_t kFrequency[12] = {363, 385, 408, 432, 458, 485, 514, 544, 577, 611, 647, 686};

// Wait reads of the status port after the index and after the data write,
// the times a real chip needs to settle.
constexpr uint8_t kReadsAfterIndex = 6;
constexpr uint8_t kReadsAfterData = 35;

struct Channel {
  uint8_t instrument;
  uint8_t frequencyLow;  // without the fine tune
  uint8_t keyBlock;      // B0h value: key on 5, block 2-4, frequency bits 8-9 at 0-1
  uint8_t carrierAttenuation;
  uint8_t modulatorAttenuation;
};

const uint8_t* gModule = nullptr;
InterruptHandler gPreviousTick = nullptr;
bool gPlaying = false;
bool gFading = false;
bool gInHandler = false;
uint8_t gFadeLevel = 0;
uint8_t gChaining = 0;
uint8_t gTicksPerRow = kStartTicksPerRow;
uint8_t gTicksLeft = 0;
uint8_t gPosition = 0;
uint8_t gPattern = 0;
uint8_t gRow = 0;
Channel gChannels[kHscChannels];

void WriteRegister(uint8_t reg, uint8_t value) {
  // Inside the tick handler interrupts are off already; anywhere else a tick
  // between the two writes would send the value to the handler's register.
  if (!gInHandler) DisableInterrupts();
  PortOut(kFmIndexPort, reg);
  for (uint8_t i = 0; i < kReadsAfterIndex; ++i) PortIn(kFmIndexPort);
  PortOut(kFmDataPort, value);
  if (!gInHandler) EnableInterrupts();
  for (uint8_t i = 0; i < kReadsAfterData; ++i) PortIn(kFmIndexPort);
}

uint8_t ModuleByte(uint32_t offset) { return offset < kHscBufferBytes ? gModule[offset] : 0; }

const uint8_t* Instrument(uint8_t number) { return gModule + (number & 0x7F) * kHscInstrumentBytes; }

bool ModulatorSounds(const Channel& channel) { return HscConnection(Instrument(channel.instrument)); }

uint8_t Faded(uint8_t attenuation) {
  return static_cast<uint8_t>(kSilent - (kSilent - attenuation) * (kSilent - gFadeLevel) / kSilent);
}

// The 40h register: the instrument's key-scale level above the attenuation.
uint8_t LevelValue(const Channel& channel, HscOperator op, uint8_t attenuation) {
  return static_cast<uint8_t>(HscKeyScaleLevel(Instrument(channel.instrument), op) << 6 | attenuation);
}

void WriteCarrierAttenuation(uint8_t c) {
  Channel& channel = gChannels[c];
  uint8_t value = LevelValue(channel, kHscCarrier, Faded(channel.carrierAttenuation));
  WriteRegister(kFmOperatorLevel + kModulatorOffset[c] + kCarrierOffset, value);
}

void WriteModulatorAttenuation(uint8_t c) {
  Channel& channel = gChannels[c];
  uint8_t attenuation = ModulatorSounds(channel) ? Faded(channel.modulatorAttenuation) : channel.modulatorAttenuation;
  WriteRegister(kFmOperatorLevel + kModulatorOffset[c], LevelValue(channel, kHscModulator, attenuation));
}

void WriteFrequencyLow(uint8_t c) {
  Channel& channel = gChannels[c];
  uint8_t fineTune = HscFineTune(Instrument(channel.instrument));
  WriteRegister(kFmChannelFrequency + c, static_cast<uint8_t>(channel.frequencyLow + fineTune));
}

void KeyOff(uint8_t c) {
  gChannels[c].keyBlock &= ~kKeyOn;
  WriteRegister(kFmChannelKeyBlock + c, gChannels[c].keyBlock);
}

void SetInstrument(uint8_t c, uint8_t number) {
  Channel& channel = gChannels[c];
  const uint8_t* instrument = Instrument(number);
  channel.instrument = number & 0x7F;
  channel.carrierAttenuation = HscAttenuation(instrument, kHscCarrier);
  channel.modulatorAttenuation = HscAttenuation(instrument, kHscModulator);
  uint8_t modulator = kModulatorOffset[c];
  uint8_t carrier = modulator + kCarrierOffset;
  WriteRegister(kFmOperatorCharacter + carrier, HscCharacter(instrument, kHscCarrier));
  WriteRegister(kFmOperatorCharacter + modulator, HscCharacter(instrument, kHscModulator));
  WriteCarrierAttenuation(c);
  WriteModulatorAttenuation(c);
  WriteRegister(kFmOperatorAttackDecay + carrier, HscAttackDecay(instrument, kHscCarrier));
  WriteRegister(kFmOperatorAttackDecay + modulator, HscAttackDecay(instrument, kHscModulator));
  WriteRegister(kFmOperatorSustainRelease + carrier, HscSustainRelease(instrument, kHscCarrier));
  WriteRegister(kFmOperatorSustainRelease + modulator, HscSustainRelease(instrument, kHscModulator));
  WriteRegister(kFmChannelFeedback + c, HscFeedbackConnection(instrument));
  WriteRegister(kFmOperatorWaveform + carrier, HscWaveform(instrument, kHscCarrier));
  WriteRegister(kFmOperatorWaveform + modulator, HscWaveform(instrument, kHscModulator));
}

void PlayNote(uint8_t c, uint8_t note) {
  Channel& channel = gChannels[c];
  KeyOff(c);
  uint8_t block = (note - kHscFirstNote) / 12;
  uint16_t frequency = kFrequency[(note - kHscFirstNote) % 12];
  channel.frequencyLow = frequency & 0xFF;
  channel.keyBlock = static_cast<uint8_t>(kKeyOn | block << 2 | frequency >> 8);
  WriteFrequencyLow(c);
  WriteRegister(kFmChannelKeyBlock + c, channel.keyBlock);
}

// Returns true for a pattern break.
bool ApplyEffect(uint8_t c, uint8_t effect) {
  Channel& channel = gChannels[c];
  uint8_t y = effect & 0x0F;
  if (effect == 0x00) return false;
  if (effect == 0x01) return true;
  switch (effect >> 4) {
    case 0x1:
      channel.frequencyLow = static_cast<uint8_t>(channel.frequencyLow + y + 1);
      WriteFrequencyLow(c);
      break;
    case 0x2:
      channel.frequencyLow = static_cast<uint8_t>(channel.frequencyLow - (y + 1));
      WriteFrequencyLow(c);
      break;
    case 0xA:
      channel.carrierAttenuation = 4 * y;
      WriteCarrierAttenuation(c);
      break;
    case 0xB:
      channel.modulatorAttenuation = 4 * y;
      WriteModulatorAttenuation(c);
      break;
    case 0xC:
      channel.carrierAttenuation = 4 * y;
      WriteCarrierAttenuation(c);
      if (ModulatorSounds(channel)) {
        channel.modulatorAttenuation = 4 * y;
        WriteModulatorAttenuation(c);
      }
      break;
    default: gTicksPerRow = y + 1; break;
  }
  return false;
}

// Moves on to the next order position; only here is an entry read as a jump.
void NextPosition() {
  uint8_t next = gPosition + 1;
  uint8_t entry = next < kHscOrderPositions ? gModule[kHscOrderList + next] : kHscEndOfOrders;
  if (entry == kHscEndOfOrders)
    next = 0;
  else if (entry >= kHscFirstJump)
    next = entry - kHscFirstJump < kJumpTargetsToStart ? entry - kHscFirstJump : 0;
  gPosition = next;
  gPattern = gModule[kHscOrderList + gPosition];
  gRow = 0;
}

void PlayRow() {
  uint32_t row = kHscPatterns + static_cast<uint32_t>(gPattern) * kHscPatternBytes + gRow * kRowBytes;
  bool patternBreak = false;
  for (uint8_t c = 0; c < kHscChannels; ++c) {
    uint32_t event = row + 2u * c;
    uint8_t note = ModuleByte(event);
    uint8_t effect = ModuleByte(event + 1);
    if (note == kHscInstrumentChange) {
      uint8_t instrument = effect & 0x7F;
      if (instrument != gChannels[c].instrument) {
        SetInstrument(c, instrument);
        KeyOff(c);
      }
      continue;
    }
    if (note >= kHscFirstNote && note <= kHscLastNote)
      PlayNote(c, note);
    else if (note == kHscKeyOff)
      KeyOff(c);
    patternBreak |= ApplyEffect(c, effect);
  }
  if (patternBreak || ++gRow == kHscRows) NextPosition();
}

void TickHandler() {
  gInHandler = true;
  if (gFading && gFadeLevel < kSilent) {
    ++gFadeLevel;
    for (uint8_t c = 0; c < kHscChannels; ++c) {
      WriteCarrierAttenuation(c);
      if (ModulatorSounds(gChannels[c])) WriteModulatorAttenuation(c);
    }
  }
  if (--gTicksLeft == 0) {
    PlayRow();
    gTicksLeft = gTicksPerRow;
  }
  gInHandler = false;
  if (gChaining == 1) gPreviousTick();
}

void Start(const uint8_t* module, uint8_t chaining) {
  gModule = module;
  gChaining = chaining;
  gFading = false;
  gFadeLevel = 0;
  for (uint16_t reg = kFmWaveformEnable; reg <= kFmLastRegister; ++reg) WriteRegister(static_cast<uint8_t>(reg), 0x00);
  WriteRegister(kFmWaveformEnable, 0x20);  // waveform select on
  WriteRegister(kFmKeyboardSplit, 0x40);  // keyboard split
  WriteRegister(kFmRhythm, 0x00);  // melodic mode, no vibrato or tremolo depth
  for (uint8_t c = 0; c < kHscChannels; ++c) {
    gChannels[c] = Channel{};
    SetInstrument(c, c);
  }
  gTicksPerRow = kStartTicksPerRow;
  gTicksLeft = 1;
  gPosition = 0;
  gPattern = gModule[kHscOrderList];
  gRow = 0;
  gPreviousTick = GetInterruptVector(kTimerTickVector);
  SetInterruptVector(kTimerTickVector, &TickHandler);
  gPlaying = true;
}

// Zeroed registers leave each operator's envelope where it stands (release
// rate 0) and its phase frozen (frequency 0): a note still sounding would
// turn into a held level. So every note is first let go at the fastest
// release, and the release and frequency registers are zeroed last, when
// the notes have died away.
void Stop() {
  if (!gPlaying) return;
  SetInterruptVector(kTimerTickVector, gPreviousTick);
  gPlaying = false;
  gFading = false;
  for (uint8_t c = 0; c < kHscChannels; ++c) {
    WriteRegister(kFmOperatorSustainRelease + kModulatorOffset[c], kFastestRelease);
    WriteRegister(kFmOperatorSustainRelease + kModulatorOffset[c] + kCarrierOffset, kFastestRelease);
    KeyOff(c);
  }
  // Each group is the register's base to 1Fh above it.
  constexpr uint8_t kZeroingOrder[] = {kFmOperatorCharacter, kFmOperatorAttackDecay, kFmChannelFeedback,
                                       kFmOperatorLevel,     kFmChannelFrequency,    kFmOperatorSustainRelease};
  for (uint8_t base : kZeroingOrder)
    for (uint16_t reg = base; reg <= base + 0x1F; ++reg) WriteRegister(static_cast<uint8_t>(reg), 0x00);
}

}  // namespace

void HscPlayer(uint8_t operation, const uint8_t* module, uint8_t, uint8_t chaining) {
  switch (operation) {
    case kHscStart:
      if (gPlaying) Stop();
      Start(module, chaining);
      break;
    case kHscStop: Stop(); break;
    case kHscFade: gFading = gPlaying; break;
    default: break;
  }
}
