#include "platform/window/pc_keyboard.h"

// SDL's scancodes are the USB HID usages of the keyboard page.
PcKeyPress PcKeyPressFor(SDL_Scancode key, uint16_t modifiers) {
  if (key > 0xFF) return {};
  uint8_t pc = 0;
  if (modifiers & KMOD_SHIFT) pc |= kPcShift;
  if (modifiers & KMOD_CTRL) pc |= kPcCtrl;
  if (modifiers & KMOD_ALT) pc |= kPcAlt;
  if (modifiers & KMOD_CAPS) pc |= kPcCapsLock;
  if (modifiers & KMOD_NUM) pc |= kPcNumLock;
  return PcKeyPressFor(static_cast<UsbKey>(key), pc);
}
