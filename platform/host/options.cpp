#include "platform/host/options.h"

#include <cctype>
#include <cstring>
#include <filesystem>

#include "platform/host/us_keyboard.h"
#include "platform/host/video_recorder.h"
#include "platform/machine/clock.h"
#include "platform/machine/video.h"

// Each entry is one line, "  TERM  MEANING", as the man page has them too.
const char kIntroHelp[] =
    "usage: intro [OPTION]...\n"
    "Runs the intro on an emulated PC: in a window with sound, or headless.\n"
    "N is a retrace, counted from 1 at power-on, or seconds of virtual time with an s suffix (12.5s): the first\n"
    "retrace that begins at or after that time, at 70.086 Hz on VGA and MCGA and 60 Hz on the other adapters.\n"
    "\n"
    "Options:\n"
    "  --headless               no window and no sound device; the virtual clock runs as fast as it can\n"
    "  --key N[:CHAR[:SCAN]]    a keystroke in the BIOS keyboard ring at retrace N: Space, or character CHAR with the US keyboard's scan code or SCAN (decimal or 0x-hex); may repeat\n"
    "  --break N                Ctrl-Break at retrace N; may repeat\n"
    "  --adapter NAME           the display adapter: vga (the default), mcga, ega, cga, mda or none\n"
    "  --no-fm                  no FM sound card\n"
    "  --heap-bytes N           how many bytes the program's heap can hand out\n"
    "  --dump N|exit:FILE       the machine state at retrace N or at the end: FILE.png the picture the viewer sees, FILE.bin the raw state; may repeat\n"
    "  --trace FILE             what the program does, one JSON object a line\n"
    "  --wav FILE               record the FM card's sound from power-on as a WAV file\n"
    "  --video FILE             record picture and sound from power-on: FILE.mkv lossless (FFV1, FLAC), FILE.mp4 to share (H.264, AAC)\n"
    "  --max-retraces N         end with exit code 124 if the program has not ended by retrace N (headless default: 200000)\n"
    "  --fullscreen             start the window in full screen\n"
    "  --volume N               the sound device's volume, 0 to 100 (default 100)\n"
    "  --mute                   no sound device\n"
    "  -h, --help               show this help and exit\n"
    "  --version                show the version and exit\n"
    "\n"
    "Keys in the window (the emulated PC never sees them):\n"
    "  Ctrl+F5                  write a screenshot, intro_001.png and on, in the current folder\n"
    "  Ctrl+Shift+F5            start or stop a video recording, intro_001.mp4 and on\n"
    "  Ctrl+Alt+F5              the same, where the desktop leaves it to the window\n"
    "  Ctrl+F6                  start or stop a WAV recording, intro_001.wav and on\n"
    "  Alt+Pause                pause or resume the emulated PC\n"
    "  Alt+Enter                full screen on or off\n"
    "  Ctrl+Break, Ctrl+C       Ctrl-Break for the program\n"
    "\n"
    "Exit codes:\n"
    "  0                        the program ended\n"
    "  1                        an output could not be written\n"
    "  2                        a usage error, or no window could be opened\n"
    "  124                      the program had not ended by the retrace limit\n"
    "  203                      the program's heap overflowed\n"
    "  255                      the program was ended by Ctrl-Break\n"
    "  128+n                    ended by signal n, after finishing the outputs\n";

namespace {

constexpr uint32_t kDefaultHeadlessMaxRetraces = 200000;
constexpr uint8_t kSpaceScan = 0x39;
constexpr uint64_t kNsPerSecond = 1'000'000'000;
constexpr uint64_t kLongestSeconds = 100'000'000;  // beyond every retrace number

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

// "12.5s": whole seconds and up to nine decimals, as nanoseconds.
bool ParseSeconds(const std::string& text, uint64_t& ns) {
  if (text.size() < 2 || text.back() != 's') return false;
  std::string number = text.substr(0, text.size() - 1);
  size_t point = number.find('.');
  std::string whole = number.substr(0, point), fraction = point == std::string::npos ? "" : number.substr(point + 1);
  auto digits = [](const std::string& s) {
    for (char c : s)
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
  };
  if (whole.empty() || !digits(whole) || !digits(fraction) || fraction.size() > 9 ||
      (point != std::string::npos && fraction.empty()))
    return false;
  uint64_t seconds;
  if (!ParseNumber(whole, kLongestSeconds, seconds)) return false;
  ns = seconds * kNsPerSecond;
  if (!fraction.empty()) ns += std::stoull(fraction + std::string(9 - fraction.size(), '0'));
  return true;
}

// The first retrace that begins at or after virtual time ns.
uint64_t FirstRetraceAtOrAfter(uint64_t ns, uint32_t frameRateMilliHz) {
  VirtualClock clock;
  clock.frameRateMilliHz = frameRateMilliHz;
  uint64_t n = static_cast<uint64_t>(static_cast<unsigned __int128>(ns) * frameRateMilliHz / (kNsPerSecond * 1000));
  n = n > 1 ? n - 1 : 1;
  while (n < UINT32_MAX && RetraceStartTime(clock, static_cast<uint32_t>(n)) < ns) ++n;
  return n;
}

// The options that name a retrace, each in the latest entry of its list.
enum class Moment { Key, Break, Dump, Limit };

uint32_t& RetraceOf(IntroOptions& options, Moment moment, size_t index) {
  switch (moment) {
    case Moment::Key: return options.keys[index].retrace;
    case Moment::Break: return options.breaks[index];
    case Moment::Dump: return options.dumps[index].retrace;
    case Moment::Limit: break;
  }
  return options.maxRetraces;
}

size_t LatestIndex(const IntroOptions& options, Moment moment) {
  switch (moment) {
    case Moment::Key: return options.keys.size() - 1;
    case Moment::Break: return options.breaks.size() - 1;
    case Moment::Dump: return options.dumps.size() - 1;
    case Moment::Limit: break;
  }
  return 0;
}

// Retraces given as a number or in seconds; seconds wait for the frame rate,
// which the adapter sets, and so for every option to be read.
class RetraceParser {
 public:
  explicit RetraceParser(IntroOptions& options) : options_(options) {}

  bool Parse(const std::string& text, Moment moment) {
    size_t index = LatestIndex(options_, moment);
    uint64_t value;
    if (ParseSeconds(text, value)) {
      pending_.push_back({moment, index, value});
      return true;
    }
    if (!ParseNumber(text, UINT32_MAX, value) || value == 0) return false;
    RetraceOf(options_, moment, index) = static_cast<uint32_t>(value);
    return true;
  }

  bool Resolve(std::string& message) {
    uint32_t rate = FrameRateMilliHz(options_.machine.adapter);
    for (const Pending& p : pending_) {
      uint64_t n = FirstRetraceAtOrAfter(p.ns, rate);
      if (n >= UINT32_MAX) {
        message = "a time of " + std::to_string(p.ns / kNsPerSecond) + " s lies beyond the last retrace";
        return false;
      }
      RetraceOf(options_, p.moment, p.index) = static_cast<uint32_t>(n);
    }
    return true;
  }

 private:
  struct Pending {
    Moment moment;
    size_t index;
    uint64_t ns;
  };
  IntroOptions& options_;
  std::vector<Pending> pending_;
};

bool ParseKey(const std::string& text, ScriptedKey& key, RetraceParser& retraces) {
  size_t first = text.find(':');
  if (!retraces.Parse(text.substr(0, first), Moment::Key)) return false;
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

// The folder of an output file must exist, so that a wrong path ends the
// run before it starts.
bool FolderExists(const std::string& option, const std::string& file, std::string& message) {
  std::filesystem::path folder = std::filesystem::path(file).parent_path();
  std::error_code error;
  if (folder.empty() || std::filesystem::is_directory(folder, error)) return true;
  message = option + " '" + file + "': there is no folder '" + folder.string() + "'";
  return false;
}

// "N:FILE" or "exit:FILE"; the file's kind is told by its extension.
bool ParseDump(const std::string& text, ScheduledDump& dump, RetraceParser& retraces, std::string& message) {
  size_t colon = text.find(':');
  message = "bad value for --dump '" + text + "'";
  if (colon == std::string::npos) return false;
  std::string when = text.substr(0, colon);
  dump.file = text.substr(colon + 1);
  dump.atExit = when == "exit";
  dump.retrace = 0;
  if (!dump.atExit && !retraces.Parse(when, Moment::Dump)) return false;
  if (!HasSuffix(dump.file, ".png") && !HasSuffix(dump.file, ".bin")) {
    message = "--dump '" + dump.file + "': the file name must end in .png or .bin";
    return false;
  }
  return FolderExists("--dump", dump.file, message);
}

bool ParseVideo(const std::string& file, std::string& message) {
  if (IsVideoFileName(file)) return FolderExists("--video", file, message);
  message = "--video '" + file + "': the file name must end in .mkv or .mp4";
  return false;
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
  std::vector<NamedOutput> outputs = {
      {"--trace", options.traceFile}, {"--wav", options.wavFile}, {"--video", options.videoFile}};
  for (const ScheduledDump& dump : options.dumps) outputs.push_back({"--dump", dump.file});
  auto canonical = [](const std::string& file) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::weakly_canonical(std::filesystem::absolute(file, error), error);
    return error ? std::filesystem::path(file) : path;
  };
  for (size_t i = 0; i < outputs.size(); ++i)
    for (size_t j = i + 1; j < outputs.size(); ++j) {
      const NamedOutput &a = outputs[i], &b = outputs[j];
      if (a.file.empty() || b.file.empty() || std::strcmp(a.option, b.option) == 0 || canonical(a.file) != canonical(b.file))
        continue;
      message = std::string(a.option) + " and " + b.option + " both write '" + b.file + "'";
      return false;
    }
  return true;
}

}  // namespace

ParseOutcome ParseIntroOptions(int argc, const char* const* argv, IntroOptions& options, std::string& message) {
  RetraceParser retraces(options);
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
    if (option == "--help" || option == "-h") return ParseOutcome::Help;
    if (option == "--version") return ParseOutcome::Version;
    if (option == "--headless") options.headless = true;
    else if (option == "--no-fm") options.machine.fmChip = false;
    else if (option == "--fullscreen") options.fullScreen = true;
    else if (option == "--mute") options.mute = true;
    else if (option == "--key") {
      options.keys.push_back({});
      ok = value(text) && ParseKey(text, options.keys.back(), retraces);
    } else if (option == "--break") {
      options.breaks.push_back(0);
      ok = value(text) && retraces.Parse(text, Moment::Break);
    } else if (option == "--adapter") {
      ok = value(text) && ParseAdapter(text, options.machine.adapter);
    } else if (option == "--heap-bytes") {
      ok = value(text) && ParseNumber(text, UINT32_MAX, number);
      if (ok) options.machine.heapBytes = static_cast<uint32_t>(number);
    } else if (option == "--volume") {
      ok = value(text) && ParseNumber(text, 100, number);
      if (ok) options.volume = static_cast<int>(number);
    } else if (option == "--dump") {
      options.dumps.push_back({});
      if (!value(text)) ok = false;
      else if (!ParseDump(text, options.dumps.back(), retraces, message)) return ParseOutcome::Error;
    } else if (option == "--trace") {
      ok = value(options.traceFile) && !options.traceFile.empty();
    } else if (option == "--wav") {
      ok = value(options.wavFile) && !options.wavFile.empty();
    } else if (option == "--video") {
      if (!value(options.videoFile)) ok = false;
      else if (!ParseVideo(options.videoFile, message)) return ParseOutcome::Error;
    } else if (option == "--max-retraces") {
      ok = value(text) && retraces.Parse(text, Moment::Limit);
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
  if (!retraces.Resolve(message)) return ParseOutcome::Error;
  if (options.headless && !maxGiven) options.maxRetraces = kDefaultHeadlessMaxRetraces;
  return OutputsApart(options, message) ? ParseOutcome::Run : ParseOutcome::Error;
}
