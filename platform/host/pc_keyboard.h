// What a key pressed on the host becomes on the emulated PC: the keystroke a
// US-layout enhanced keyboard and its BIOS would put in the keyboard ring,
// or a Ctrl-Break. Keys are taken by position, named by their USB HID usage
// (keyboard page), which is both SDL's scancode and what a browser's
// KeyboardEvent.code stands for; so the host's own layout does not matter,
// and the modifiers pick the BIOS's code as it would.
#pragma once
#include <stdint.h>

enum class UsbKey : uint8_t {
  A = 0x04, C = 0x06, Z = 0x1D,
  Digit1 = 0x1E, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
  Return, Escape, Backspace, Tab, Space, Minus, Equals, LeftBracket, RightBracket, Backslash,
  Semicolon = 0x33, Apostrophe, Grave, Comma, Period, Slash,
  F1 = 0x3A, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Pause = 0x48, Insert, Home, PageUp, Delete, End, PageDown, Right, Left, Down, Up,
  KeypadDivide = 0x54, KeypadMultiply, KeypadMinus, KeypadPlus, KeypadEnter,
  Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9, Keypad0, KeypadPeriod,
  Cancel = 0x9B,
};

// The modifiers held with a key, lock states included.
enum PcModifier : uint8_t { kPcShift = 1, kPcCtrl = 2, kPcAlt = 4, kPcCapsLock = 8, kPcNumLock = 16 };

struct PcKeyPress {
  enum class Kind : uint8_t { Nothing, Keystroke, CtrlBreak };
  Kind kind = Kind::Nothing;
  uint8_t character = 0;
  uint8_t scan = 0;
  bool operator==(const PcKeyPress&) const = default;
};

// modifiers: the PcModifier bits.
PcKeyPress PcKeyPressFor(UsbKey key, uint8_t modifiers);

// The press into the machine: its keystroke into the BIOS ring, or
// Ctrl-Break. Called by the window and the page for each key they pass on.
void PressPcKey(const PcKeyPress& press);
