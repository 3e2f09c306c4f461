// The host's keys as the emulated PC's (platform/host/pc_keyboard.h), from
// SDL's scancodes and modifiers.
#pragma once
#include <SDL_keycode.h>
#include <SDL_scancode.h>
#include <stdint.h>

#include "platform/host/pc_keyboard.h"

// modifiers: the SDL_Keymod bits held with the key, lock states included.
PcKeyPress PcKeyPressFor(SDL_Scancode key, uint16_t modifiers);
