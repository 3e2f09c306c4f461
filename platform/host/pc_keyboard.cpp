/*
 * Turns a host key and its modifiers into a BIOS keyboard code and hands the result to the
 * emulated machine. PcKeyPressFor tests for Ctrl-Break first, then finds the key's four codes,
 * computed for letters and looked up in a table for the rest, and lets the modifiers pick one.
 * That step touches no machine state, so the same key and modifiers give the same press each time.
 * PressPcKey is the part that acts on the machine.
 */
#include "platform/host/pc_keyboard.h"

#include <optional>

#include "platform/host/us_keyboard.h"
#include "platform/machine/machine.h"

namespace {

// A BIOS keyboard code: scan code in the high byte, character in the low;
// 0 where the combination stores nothing.
using BiosCode = uint16_t;

// The scan code is widened to int before the shift, so no bits are lost: scan 0x3B with character
// 0 gives 0x3B00.
constexpr BiosCode Code(uint8_t scan, uint8_t character) { return static_cast<BiosCode>(scan << 8 | character); }

// How the lock keys act on a key: Caps Lock swaps the shifted and plain
// codes of letters only, Num Lock those of the keypad.
enum class Lock : uint8_t { None, Caps, Num };

// One key's codes for each modifier state. The table and LetterCodes fill it by position, so the
// order of the fields must not change without them.
struct KeyCodes {
  UsbKey key;
  Lock lock;
  BiosCode plain, shifted, ctrl, alt;
};

// The keys other than letters, with the codes of the enhanced keyboard BIOS.
// Grey cursor keys carry E0h as their character so that a program can tell
// them from the keypad's; the keypad's plain column is its Num Lock off state.
constexpr KeyCodes kKeys[] = {
    {UsbKey::Escape, Lock::None, 0x011B, 0x011B, 0x011B, 0x0100},
    {UsbKey::Digit1, Lock::None, 0x0231, 0x0221, 0, 0x7800},
    {UsbKey::Digit2, Lock::None, 0x0332, 0x0340, 0x0300, 0x7900},
    {UsbKey::Digit3, Lock::None, 0x0433, 0x0423, 0, 0x7A00},
    {UsbKey::Digit4, Lock::None, 0x0534, 0x0524, 0, 0x7B00},
    {UsbKey::Digit5, Lock::None, 0x0635, 0x0625, 0, 0x7C00},
    {UsbKey::Digit6, Lock::None, 0x0736, 0x075E, 0x071E, 0x7D00},
    {UsbKey::Digit7, Lock::None, 0x0837, 0x0826, 0, 0x7E00},
    {UsbKey::Digit8, Lock::None, 0x0938, 0x092A, 0, 0x7F00},
    {UsbKey::Digit9, Lock::None, 0x0A39, 0x0A28, 0, 0x8000},
    {UsbKey::Digit0, Lock::None, 0x0B30, 0x0B29, 0, 0x8100},
    {UsbKey::Minus, Lock::None, 0x0C2D, 0x0C5F, 0x0C1F, 0x8200},
    {UsbKey::Equals, Lock::None, 0x0D3D, 0x0D2B, 0, 0x8300},
    {UsbKey::Backspace, Lock::None, 0x0E08, 0x0E08, 0x0E7F, 0x0E00},
    {UsbKey::Tab, Lock::None, 0x0F09, 0x0F00, 0x9400, 0xA500},
    {UsbKey::LeftBracket, Lock::None, 0x1A5B, 0x1A7B, 0x1A1B, 0x1A00},
    {UsbKey::RightBracket, Lock::None, 0x1B5D, 0x1B7D, 0x1B1D, 0x1B00},
    {UsbKey::Return, Lock::None, 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},
    {UsbKey::Semicolon, Lock::None, 0x273B, 0x273A, 0, 0x2700},
    {UsbKey::Apostrophe, Lock::None, 0x2827, 0x2822, 0, 0x2800},
    {UsbKey::Grave, Lock::None, 0x2960, 0x297E, 0, 0x2900},
    {UsbKey::Backslash, Lock::None, 0x2B5C, 0x2B7C, 0x2B1C, 0x2B00},
    {UsbKey::Comma, Lock::None, 0x332C, 0x333C, 0, 0x3300},
    {UsbKey::Period, Lock::None, 0x342E, 0x343E, 0, 0x3400},
    {UsbKey::Slash, Lock::None, 0x352F, 0x353F, 0, 0x3500},
    {UsbKey::Space, Lock::None, 0x3920, 0x3920, 0x3920, 0x3920},
    {UsbKey::F1, Lock::None, 0x3B00, 0x5400, 0x5E00, 0x6800},
    {UsbKey::F2, Lock::None, 0x3C00, 0x5500, 0x5F00, 0x6900},
    {UsbKey::F3, Lock::None, 0x3D00, 0x5600, 0x6000, 0x6A00},
    {UsbKey::F4, Lock::None, 0x3E00, 0x5700, 0x6100, 0x6B00},
    {UsbKey::F5, Lock::None, 0x3F00, 0x5800, 0x6200, 0x6C00},
    {UsbKey::F6, Lock::None, 0x4000, 0x5900, 0x6300, 0x6D00},
    {UsbKey::F7, Lock::None, 0x4100, 0x5A00, 0x6400, 0x6E00},
    {UsbKey::F8, Lock::None, 0x4200, 0x5B00, 0x6500, 0x6F00},
    {UsbKey::F9, Lock::None, 0x4300, 0x5C00, 0x6600, 0x7000},
    {UsbKey::F10, Lock::None, 0x4400, 0x5D00, 0x6700, 0x7100},
    {UsbKey::F11, Lock::None, 0x8500, 0x8700, 0x8900, 0x8B00},
    {UsbKey::F12, Lock::None, 0x8600, 0x8800, 0x8A00, 0x8C00},
    {UsbKey::Home, Lock::None, 0x47E0, 0x47E0, 0x77E0, 0x9700},
    {UsbKey::Up, Lock::None, 0x48E0, 0x48E0, 0x8DE0, 0x9800},
    {UsbKey::PageUp, Lock::None, 0x49E0, 0x49E0, 0x84E0, 0x9900},
    {UsbKey::Left, Lock::None, 0x4BE0, 0x4BE0, 0x73E0, 0x9B00},
    {UsbKey::Right, Lock::None, 0x4DE0, 0x4DE0, 0x74E0, 0x9D00},
    {UsbKey::End, Lock::None, 0x4FE0, 0x4FE0, 0x75E0, 0x9F00},
    {UsbKey::Down, Lock::None, 0x50E0, 0x50E0, 0x91E0, 0xA000},
    {UsbKey::PageDown, Lock::None, 0x51E0, 0x51E0, 0x76E0, 0xA100},
    {UsbKey::Insert, Lock::None, 0x52E0, 0x52E0, 0x92E0, 0xA200},
    {UsbKey::Delete, Lock::None, 0x53E0, 0x53E0, 0x93E0, 0xA300},
    {UsbKey::Keypad7, Lock::Num, 0x4700, 0x4737, 0x7700, 0},
    {UsbKey::Keypad8, Lock::Num, 0x4800, 0x4838, 0x8D00, 0},
    {UsbKey::Keypad9, Lock::Num, 0x4900, 0x4939, 0x8400, 0},
    {UsbKey::Keypad4, Lock::Num, 0x4B00, 0x4B34, 0x7300, 0},
    {UsbKey::Keypad5, Lock::Num, 0x4C00, 0x4C35, 0x8F00, 0},
    {UsbKey::Keypad6, Lock::Num, 0x4D00, 0x4D36, 0x7400, 0},
    {UsbKey::Keypad1, Lock::Num, 0x4F00, 0x4F31, 0x7500, 0},
    {UsbKey::Keypad2, Lock::Num, 0x5000, 0x5032, 0x9100, 0},
    {UsbKey::Keypad3, Lock::Num, 0x5100, 0x5133, 0x7600, 0},
    {UsbKey::Keypad0, Lock::Num, 0x5200, 0x5230, 0x9200, 0},
    {UsbKey::KeypadPeriod, Lock::Num, 0x5300, 0x532E, 0x9300, 0},
    {UsbKey::KeypadMinus, Lock::None, 0x4A2D, 0x4A2D, 0x8E00, 0x4A00},
    {UsbKey::KeypadPlus, Lock::None, 0x4E2B, 0x4E2B, 0x9000, 0x4E00},
    {UsbKey::KeypadMultiply, Lock::None, 0x372A, 0x372A, 0x9600, 0x3700},
    {UsbKey::KeypadDivide, Lock::None, 0xE02F, 0xE02F, 0x9500, 0xA400},
    {UsbKey::KeypadEnter, Lock::None, 0xE00D, 0xE00D, 0xE00A, 0xA600},
};

// Works for A to Z only, as the letter's offset from A yields all its characters. For Z, 0x1D -
// 0x04 = 25, which gives 'z', 'Z' and, with Ctrl, 26 (0x1A). The Alt code keeps the scan code with
// character 0.
KeyCodes LetterCodes(UsbKey key) {
  uint8_t index = static_cast<uint8_t>(static_cast<uint8_t>(key) - static_cast<uint8_t>(UsbKey::A));
  uint8_t scan = UsScanCode(static_cast<uint8_t>('a' + index));
  return {key, Lock::Caps, Code(scan, 'a' + index), Code(scan, 'A' + index), Code(scan, index + 1), Code(scan, 0)};
}

// An empty result means the key is unknown here, unlike a known key whose code for some modifier
// is 0. Both end as no keystroke in PcKeyPressFor.
std::optional<KeyCodes> CodesOf(UsbKey key) {
  if (key >= UsbKey::A && key <= UsbKey::Z) return LetterCodes(key);
  for (const KeyCodes& codes : kKeys)
    if (codes.key == key) return codes;
  return std::nullopt;
}

// Cancel counts with or without Ctrl. Pause alone is no break, and having no table entry it gives
// nothing.
bool IsCtrlBreak(UsbKey key, bool ctrl) {
  return key == UsbKey::Cancel || (ctrl && (key == UsbKey::Pause || key == UsbKey::C));
}

// Alt wins over Ctrl, and Ctrl over Shift, so Ctrl+Alt+F1 gives 0x6800. The lock states matter
// only when neither Alt nor Ctrl is held.
BiosCode ChooseCode(const KeyCodes& codes, uint8_t modifiers) {
  if (modifiers & kPcAlt) return codes.alt;
  if (modifiers & kPcCtrl) return codes.ctrl;
  bool shifted = (modifiers & kPcShift) != 0;
  // A lock inverts Shift rather than forcing it: Caps Lock with Shift gives the plain, lower-case
  // letter again.
  if (codes.lock == Lock::Caps && (modifiers & kPcCapsLock)) shifted = !shifted;
  // With Num Lock on, Keypad7 gives 0x4737, the digit; adding Shift returns it to 0x4700, the
  // cursor key.
  if (codes.lock == Lock::Num && (modifiers & kPcNumLock)) shifted = !shifted;
  return shifted ? codes.shifted : codes.plain;
}

}  // namespace

PcKeyPress PcKeyPressFor(UsbKey key, uint8_t modifiers) {
  // This must come before the lookup, or Ctrl+C would be stored as an ordinary keystroke with
  // character 3.
  if (IsCtrlBreak(key, modifiers & kPcCtrl)) return {PcKeyPress::Kind::CtrlBreak};
  std::optional<KeyCodes> codes = CodesOf(key);
  if (!codes) return {};
  BiosCode code = ChooseCode(*codes, modifiers);
  // The whole word is tested, not the character: Ctrl+2 is 0x0300 and still counts as a keystroke
  // with character 0, while Ctrl+1 is 0 and gives nothing.
  if (code == 0) return {};
  return {PcKeyPress::Kind::Keystroke, static_cast<uint8_t>(code & 0xFF), static_cast<uint8_t>(code >> 8)};
}

// A press of kind Nothing matches neither test and leaves the machine alone, so callers can pass
// on any result of PcKeyPressFor unchecked.
void PressPcKey(const PcKeyPress& press) {
  if (press.kind == PcKeyPress::Kind::Keystroke) MachineStoreKeystroke(press.character, press.scan);
  if (press.kind == PcKeyPress::Kind::CtrlBreak) MachineCtrlBreak();
}
