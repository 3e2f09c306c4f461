// What a key pressed on the host becomes on the emulated PC: the keystroke a
// US-layout enhanced keyboard and its BIOS would put in the keyboard ring,
// or a Ctrl-Break. Keys are taken by position (SDL scancodes), so the host's
// own layout does not matter; the modifiers pick the BIOS's code as it would.
#pragma once
#include <SDL_keycode.h>
#include <SDL_scancode.h>
#include <stdint.h>

struct PcKeyPress {
  enum class Kind : uint8_t { Nothing, Keystroke, CtrlBreak };
  Kind kind = Kind::Nothing;
  uint8_t character = 0;
  uint8_t scan = 0;
  bool operator==(const PcKeyPress&) const = default;
};

// modifiers: the SDL_Keymod bits held with the key, lock states included.
PcKeyPress PcKeyPressFor(SDL_Scancode key, uint16_t modifiers);
