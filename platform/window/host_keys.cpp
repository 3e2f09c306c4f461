#include "platform/window/host_keys.h"

#include <SDL_keycode.h>

namespace {

enum Held : uint8_t { kCtrl = 1, kAlt = 2 };

struct Binding {
  SDL_Scancode key;
  uint8_t held;  // exactly these of Ctrl and Alt; Shift and the locks do not matter
  HostKey action;
};

constexpr Binding kBindings[] = {
    {SDL_SCANCODE_F5, kCtrl, HostKey::Screenshot},
    {SDL_SCANCODE_F5, kCtrl | kAlt, HostKey::VideoRecording},
    {SDL_SCANCODE_F6, kCtrl, HostKey::WavRecording},
    {SDL_SCANCODE_PAUSE, kAlt, HostKey::Pause},
    {SDL_SCANCODE_RETURN, kAlt, HostKey::FullScreen},
    {SDL_SCANCODE_KP_ENTER, kAlt, HostKey::FullScreen},
};

}  // namespace

HostKey HostKeyFor(SDL_Scancode key, uint16_t modifiers) {
  uint8_t held = ((modifiers & KMOD_CTRL) ? kCtrl : 0) | ((modifiers & KMOD_ALT) ? kAlt : 0);
  for (const Binding& binding : kBindings)
    if (binding.key == key && binding.held == held) return binding.action;
  return HostKey::None;
}
