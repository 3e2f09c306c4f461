#include "platform/window/host_keys.h"

#include <SDL_keycode.h>

namespace {

enum Held : uint8_t { kCtrl = 1, kAlt = 2, kShift = 4 };

struct Binding {
  SDL_Scancode key;
  uint8_t held;  // exactly these of Ctrl, Alt and Shift; the locks do not matter
  HostKey action;
};

// Video has two bindings: most desktops, and X's default key map, take
// Ctrl+Alt+F5 for a switch to a text console, and leave Ctrl+Shift+F5 alone.
constexpr Binding kBindings[] = {
    {SDL_SCANCODE_F5, kCtrl, HostKey::Screenshot},
    {SDL_SCANCODE_F5, kCtrl | kAlt, HostKey::VideoRecording},
    {SDL_SCANCODE_F5, kCtrl | kShift, HostKey::VideoRecording},
    {SDL_SCANCODE_F6, kCtrl, HostKey::WavRecording},
    {SDL_SCANCODE_PAUSE, kAlt, HostKey::Pause},
    {SDL_SCANCODE_RETURN, kAlt, HostKey::FullScreen},
    {SDL_SCANCODE_KP_ENTER, kAlt, HostKey::FullScreen},
};

}  // namespace

HostKey HostKeyFor(SDL_Scancode key, uint16_t modifiers) {
  uint8_t held = ((modifiers & KMOD_CTRL) ? kCtrl : 0) | ((modifiers & KMOD_ALT) ? kAlt : 0) | ((modifiers & KMOD_SHIFT) ? kShift : 0);
  for (const Binding& binding : kBindings)
    if (binding.key == key && binding.held == held) return binding.action;
  return HostKey::None;
}
