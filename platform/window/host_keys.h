// The window's own keys, which the emulated PC never sees: the capture and
// control keys people know from DOS emulators.
#pragma once
#include <SDL_scancode.h>
#include <stdint.h>

enum class HostKey : uint8_t { None, Screenshot, VideoRecording, WavRecording, Pause, FullScreen };

// modifiers: the SDL_Keymod bits held with the key.
HostKey HostKeyFor(SDL_Scancode key, uint16_t modifiers);
