/*
 * Turns the command line into an IntroOptions, or into another outcome with a message for an
 * error. ParseIntroOptions walks the words once and hands each value to a small parser, whose
 * false ends the walk with an error. Values are stored as they are read, so after an error the
 * caller's object may be partly filled. What depends on two options waits until the walk is over,
 * so their order on the command line does not matter.
 */
#include "platform/frontend/options.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

const char kIntroUsage[] =
    "usage: intro [--headless] [--key N[:CHAR[:SCAN]]]... [--break N]... [--adapter vga|mcga|ega|cga|mda|none]\n"
    "             [--no-fm] [--heap-bytes N] [--dump N|exit:FILE.png|FILE.bin]... [--trace FILE]\n"
    "             [--wav FILE] [--max-retraces N] [--help] [--version]\n";

namespace {

constexpr uint32_t kDefaultHeadlessMaxRetraces = 200000;
constexpr uint8_t kSpaceScan = 0x39;

// Scan codes of the keys of a US keyboard for the printable characters 20h to 7Eh.
constexpr uint8_t kPrintableScan[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  //  !"#$%&'()*+,-./
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,                                      // 0-9
    0x27, 0x27, 0x33, 0x0D, 0x34, 0x35, 0x03,                                                        // :;<=>?@
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,                    // A-M
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,                    // N-Z
    0x1A, 0x2B, 0x1B, 0x07, 0x0C, 0x29,                                                              // [\]^_`
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,                    // a-m
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,                    // n-z
    0x1A, 0x2B, 0x1B, 0x29,                                                                          // {|}~
};

// Reads the whole text as decimal, or as hex after 0x, and refuses a result above limit. Because
// the limit is tested after every digit, value is at most limit before the next multiplication;
// with the 32-bit limits used here that cannot overflow 64 bits.
bool ParseNumber(const std::string& text, uint64_t limit, uint64_t& value) {
  if (text.empty()) return false;
  int base = 10;
  size_t start = 0;
  // A bare "0x" fails the size test, stays decimal and is refused at its x.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) base = 16, start = 2;
  value = 0;
  for (size_t i = start; i < text.size(); ++i) {
    int digit = std::isdigit(static_cast<unsigned char>(text[i])) ? text[i] - '0'
                : base == 16 && std::isxdigit(static_cast<unsigned char>(text[i])) ? std::tolower(text[i]) - 'a' + 10
                                                                                   : -1;
    if (digit < 0) return false;
    value = value * base + digit;
    if (value > limit) return false;
  }
  return true;
}

bool ParseRetrace(const std::string& text, uint32_t& retrace) {
  uint64_t value;
  // Zero is refused, and a failed parse leaves the caller's retrace as it was.
  if (!ParseNumber(text, UINT32_MAX, value) || value == 0) return false;
  retrace = static_cast<uint32_t>(value);
  return true;
}

// "60" is a Space at retrace 60. "60:113" is the character 113 (q) with the scan code 0x10 that
// UsScanCode finds for it, and "60:113:1" puts scan code 1 in its place.
bool ParseKey(const std::string& text, ScriptedKey& key) {
  size_t first = text.find(':');
  if (!ParseRetrace(text.substr(0, first), key.retrace)) return false;
  key.character = ' ', key.scan = kSpaceScan;
  if (first == std::string::npos) return true;
  size_t second = text.find(':', first + 1);
  uint64_t value;
  // Without a second colon the count comes out larger than the text, and substr stops at the end.
  if (!ParseNumber(text.substr(first + 1, second - first - 1), 255, value)) return false;
  key.character = static_cast<uint8_t>(value);
  key.scan = UsScanCode(key.character);
  if (second == std::string::npos) return true;
  if (!ParseNumber(text.substr(second + 1), 255, value)) return false;
  key.scan = static_cast<uint8_t>(value);
  return true;
}

bool HasSuffix(const std::string& text, const char* suffix) {
  size_t n = std::strlen(suffix);
  // The text must be longer than the suffix, so a bare ".png" does not count as a file name.
  return text.size() > n && text.compare(text.size() - n, n, suffix) == 0;
}

bool ParseDump(const std::string& text, ScheduledDump& dump) {
  // Only the first colon separates, so the file name may contain others.
  size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  std::string when = text.substr(0, colon);
  dump.file = text.substr(colon + 1);
  if (!HasSuffix(dump.file, ".png") && !HasSuffix(dump.file, ".bin")) return false;
  dump.atExit = when == "exit";
  // A dump at exit keeps retrace 0, which ParseRetrace never yields.
  dump.retrace = 0;
  return dump.atExit || ParseRetrace(when, dump.retrace);
}

bool ParseAdapter(const std::string& text, Adapter& adapter) {
  static const struct { const char* name; Adapter adapter; } kAdapters[] = {
      {"vga", Adapter::Vga}, {"mcga", Adapter::Mcga}, {"ega", Adapter::Ega},
      {"cga", Adapter::Cga}, {"mda", Adapter::Mda},   {"none", Adapter::None}};
  for (const auto& entry : kAdapters)
    if (text == entry.name) return adapter = entry.adapter, true;
  return false;
}

}  // namespace

uint8_t UsScanCode(uint8_t character) {
  switch (character) {
    case 0x08: return 0x0E;  // Backspace
    case 0x09: return 0x0F;  // Tab
    case 0x0D: return 0x1C;  // Enter
    case 0x1B: return 0x01;  // Escape
    case 0x7F: return 0x0E;  // Ctrl-Backspace
    default: break;
  }
  // Ctrl-A is 01h, which gives index 'a' - 20h = 65 and so the scan code 0x1E of the A key.
  if (character >= 0x01 && character <= 0x1A) return kPrintableScan['a' + character - 1 - 0x20];  // Ctrl-letter
  if (character >= 0x20 && character <= 0x7E) return kPrintableScan[character - 0x20];
  // Codes 1Ch to 1Fh and those from 80h up have no key here.
  return 0;
}

ParseOutcome ParseIntroOptions(int argc, const char* const* argv, IntroOptions& options, std::string& message) {
  bool maxGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    // Takes the next word as the option's value and moves i past it, so that the loop does not
    // read it as an option. It is false at the end of the command line.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string text;
    uint64_t number;
    bool ok = true;
    // Help and version end the parse at once: a bad word before them is still an error, one after
    // them is never seen.
    if (option == "--help") return ParseOutcome::Help;
    if (option == "--version") return ParseOutcome::Version;
    if (option == "--headless") options.headless = true;
    else if (option == "--no-fm") options.machine.fmChip = false;
    else if (option == "--key") {
      ScriptedKey key{};
      ok = value(text) && ParseKey(text, key);
      if (ok) options.keys.push_back(key);
    } else if (option == "--break") {
      uint32_t retrace = 0;
      ok = value(text) && ParseRetrace(text, retrace);
      if (ok) options.breaks.push_back(retrace);
    } else if (option == "--adapter") {
      ok = value(text) && ParseAdapter(text, options.machine.adapter);
    } else if (option == "--heap-bytes") {
      ok = value(text) && ParseNumber(text, UINT32_MAX, number);
      if (ok) options.machine.heapBytes = static_cast<uint32_t>(number);
    } else if (option == "--dump") {
      ScheduledDump dump;
      ok = value(text) && ParseDump(text, dump);
      if (ok) options.dumps.push_back(dump);
    } else if (option == "--trace") {
      // An empty name is refused because an empty string in the options stands for an output that
      // was not asked for.
      ok = value(options.traceFile) && !options.traceFile.empty();
    } else if (option == "--wav") {
      ok = value(options.wavFile) && !options.wavFile.empty();
    } else if (option == "--max-retraces") {
      ok = value(text) && ParseRetrace(text, options.maxRetraces);
      maxGiven = ok;
    } else {
      message = "unknown option '" + option + "'";
      return ParseOutcome::Error;
    }
    if (!ok) {
      message = "bad or missing value for " + option;
      return ParseOutcome::Error;
    }
  }
  // Tested after the loop, since --headless may follow --wav.
  if (!options.wavFile.empty() && !options.headless) {
    message = "--wav needs --headless";
    return ParseOutcome::Error;
  }
  // The default applies only when no limit was given, so an explicit one holds wherever it stands
  // relative to --headless.
  if (options.headless && !maxGiven) options.maxRetraces = kDefaultHeadlessMaxRetraces;
  return ParseOutcome::Run;
}
