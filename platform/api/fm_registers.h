// The registers of the FM chip, written through ports 388h (index) and 389h
// (data); named once for the chip, the song player and the music code.
//
//   01h       bit 5: waveform select enable (E0h-F5h honoured)
//   02h       timer 1 count (80 us units)
//   03h       timer 2 count (320 us units)
//   04h       timer control: bit 7 reset flags, 6/5 mask timer 1/2, 1/0 start timer 2/1
//   08h       bit 6: keyboard split (note select)
//   20h+op    tremolo, vibrato, sustain, key-scale rate, multiplier
//   40h+op    key-scale level (bits 6-7), attenuation (bits 0-5)
//   60h+op    attack rate (bits 4-7), decay rate (bits 0-3)
//   80h+op    sustain level (bits 4-7), release rate (bits 0-3)
//   A0h+ch    frequency number, low 8 bits
//   B0h+ch    key on (bit 5), block (bits 2-4), frequency number bits 8-9 (bits 0-1)
//   BDh       rhythm mode and the depths of tremolo and vibrato
//   C0h+ch    feedback (bits 1-3), connection (bit 0)
//   E0h+op    waveform
// op is an operator offset (00h-15h), ch a channel (0 to 8).
#pragma once
#include <stdint.h>

constexpr uint8_t kFmWaveformEnable = 0x01;
constexpr uint8_t kFmTimer1Count = 0x02;
constexpr uint8_t kFmTimer2Count = 0x03;
constexpr uint8_t kFmTimerControl = 0x04;
constexpr uint8_t kFmKeyboardSplit = 0x08;
constexpr uint8_t kFmOperatorCharacter = 0x20;
constexpr uint8_t kFmOperatorLevel = 0x40;
constexpr uint8_t kFmOperatorAttackDecay = 0x60;
constexpr uint8_t kFmOperatorSustainRelease = 0x80;
constexpr uint8_t kFmChannelFrequency = 0xA0;
constexpr uint8_t kFmChannelKeyBlock = 0xB0;
constexpr uint8_t kFmRhythm = 0xBD;
constexpr uint8_t kFmChannelFeedback = 0xC0;
constexpr uint8_t kFmOperatorWaveform = 0xE0;
constexpr uint8_t kFmLastRegister = 0xF5;

// Bits of the timer control register (04h).
constexpr uint8_t kFmResetFlags = 0x80;
constexpr uint8_t kFmMaskTimer1 = 0x40;
constexpr uint8_t kFmMaskTimer2 = 0x20;
constexpr uint8_t kFmStartTimer2 = 0x02;
constexpr uint8_t kFmStartTimer1 = 0x01;

// Bits of the status register (a read of 388h).
constexpr uint8_t kFmStatusIrq = 0x80;
constexpr uint8_t kFmStatusTimer1 = 0x40;
constexpr uint8_t kFmStatusTimer2 = 0x20;
