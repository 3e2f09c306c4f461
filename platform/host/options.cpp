#include "platform/host/options.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/host/us_keyboard.h"

const char kIntroUsage[] =
    "usage: intro [--headless] [--key N[:CHAR[:SCAN]]]... [--break N]... [--adapter vga|mcga|ega|cga|mda|none]\n"
    "             [--no-fm] [--heap-bytes N] [--dump N|exit:FILE.png|FILE.bin]... [--trace FILE]\n"
    "             [--wav FILE] [--max-retraces N] [--help] [--version]\n";

namespace {

constexpr uint32_t kDefaultHeadlessMaxRetraces = 200000;
constexpr uint8_t kSpaceScan = 0x39;

bool ParseNumber(const std::string& text, uint64_t limit, uint64_t& value) {
  if (text.empty()) return false;
  int base = 10;
  size_t start = 0;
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
  if (!ParseNumber(text, UINT32_MAX, value) || value == 0) return false;
  retrace = static_cast<uint32_t>(value);
  return true;
}

bool ParseKey(const std::string& text, ScriptedKey& key) {
  size_t first = text.find(':');
  if (!ParseRetrace(text.substr(0, first), key.retrace)) return false;
  key.character = ' ', key.scan = kSpaceScan;
  if (first == std::string::npos) return true;
  size_t second = text.find(':', first + 1);
  uint64_t value;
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
  return text.size() > n && text.compare(text.size() - n, n, suffix) == 0;
}

// "N:FILE" or "exit:FILE"; the file's kind is told by its extension and its
// folder must exist, so that a wrong path ends the run before it starts.
bool ParseDump(const std::string& text, ScheduledDump& dump, std::string& message) {
  size_t colon = text.find(':');
  message = "bad value for --dump '" + text + "'";
  if (colon == std::string::npos) return false;
  std::string when = text.substr(0, colon);
  dump.file = text.substr(colon + 1);
  dump.atExit = when == "exit";
  dump.retrace = 0;
  if (!dump.atExit && !ParseRetrace(when, dump.retrace)) return false;
  if (!HasSuffix(dump.file, ".png") && !HasSuffix(dump.file, ".bin")) {
    message = "--dump '" + dump.file + "': the file name must end in .png or .bin";
    return false;
  }
  std::filesystem::path folder = std::filesystem::path(dump.file).parent_path();
  std::error_code error;
  if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
    message = "--dump '" + dump.file + "': there is no folder '" + folder.string() + "'";
    return false;
  }
  return true;
}

bool ParseAdapter(const std::string& text, Adapter& adapter) {
  static const struct { const char* name; Adapter adapter; } kAdapters[] = {
      {"vga", Adapter::Vga}, {"mcga", Adapter::Mcga}, {"ega", Adapter::Ega},
      {"cga", Adapter::Cga}, {"mda", Adapter::Mda},   {"none", Adapter::None}};
  for (const auto& entry : kAdapters)
    if (text == entry.name) return adapter = entry.adapter, true;
  return false;
}

struct NamedOutput {
  const char* option;
  std::string file;
};

// One file written by two outputs would hold neither; two dumps of one
// file are one output written twice, the later dump winning.
bool OutputsApart(const IntroOptions& options, std::string& message) {
  std::vector<NamedOutput> outputs = {{"--trace", options.traceFile}, {"--wav", options.wavFile}};
  for (const ScheduledDump& dump : options.dumps) outputs.push_back({"--dump", dump.file});
  auto canonical = [](const std::string& file) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::weakly_canonical(std::filesystem::absolute(file, error), error);
    return error ? std::filesystem::path(file) : path;
  };
  auto same = [&](const std::string& a, const std::string& b) { return canonical(a) == canonical(b); };
  for (size_t i = 0; i < outputs.size(); ++i)
    for (size_t j = i + 1; j < outputs.size(); ++j) {
      const NamedOutput &a = outputs[i], &b = outputs[j];
      if (a.file.empty() || b.file.empty() || std::strcmp(a.option, b.option) == 0 || !same(a.file, b.file)) continue;
      message = std::string(a.option) + " and " + b.option + " both write '" + b.file + "'";
      return false;
    }
  return true;
}

}  // namespace

ParseOutcome ParseIntroOptions(int argc, const char* const* argv, IntroOptions& options, std::string& message) {
  bool maxGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    bool missing = false;
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return !(missing = true);
      out = argv[++i];
      return true;
    };
    std::string text;
    uint64_t number;
    bool ok = true;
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
      if (!value(text)) ok = false;
      else if (!ParseDump(text, dump, message)) return ParseOutcome::Error;
      else options.dumps.push_back(dump);
    } else if (option == "--trace") {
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
      message = missing ? "missing value for " + option : "bad value for " + option + " '" + argv[i] + "'";
      return ParseOutcome::Error;
    }
  }
  if (!options.wavFile.empty() && !options.headless) {
    message = "--wav needs --headless";
    return ParseOutcome::Error;
  }
  if (options.headless && !maxGiven) options.maxRetraces = kDefaultHeadlessMaxRetraces;
  return OutputsApart(options, message) ? ParseOutcome::Run : ParseOutcome::Error;
}
