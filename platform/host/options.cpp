/*
 * Reads the command line by the table kOptions, which also supplies the help text and the
 * suggestions for misspelt names. ReadOneOption splits a word into name and value, and the table
 * entry's function stores the value in IntroOptions or says what it must be. Times in seconds are
 * only noted at first; RetraceParser turns them into retrace numbers once every option is read,
 * since the adapter sets the frame rate. Only then are the headless limit filled in and the
 * outputs checked for clashes. An error may leave the options partly filled.
 */
#include "platform/host/options.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/host/one_line.h"
#include "platform/host/output_failures.h"
#include "platform/host/us_keyboard.h"
#include "platform/host/video_recorder.h"
#include "platform/machine/clock.h"
#include "platform/machine/video.h"

namespace {

constexpr uint32_t kDefaultHeadlessMaxRetraces = 200000;
constexpr uint64_t kNsPerSecond = 1'000'000'000;
// The bound also keeps the nanoseconds in range: 10^8 s is 10^17 ns, well within 64 bits. At 60 Hz
// the last 32-bit retrace comes after about 71.6 million seconds.
constexpr uint64_t kLongestSeconds = 100'000'000;  // beyond every retrace number

// The whole text must be a number: signs, spaces and trailing letters are refused. Testing the
// limit after each digit keeps value small enough that the next step cannot overflow 64 bits with
// the limits used here.
bool ParseNumber(const std::string& text, uint64_t limit, uint64_t& value) {
  if (text.empty()) return false;
  int base = 10;
  size_t start = 0;
  // "0x" with nothing after it stays decimal and fails at the x.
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
  // "12.5s" splits into "12" and "5"; without a point, substr takes the whole number and the
  // fraction stays empty.
  std::string whole = number.substr(0, point), fraction = point == std::string::npos ? "" : number.substr(point + 1);
  auto digits = [](const std::string& s) {
    for (char c : s)
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
  };
  // Refuses ".5s", "12.s" and more than nine decimals. The digit test on the whole part also keeps
  // out hex, which ParseNumber would accept.
  if (whole.empty() || !digits(whole) || !digits(fraction) || fraction.size() > 9 ||
      (point != std::string::npos && fraction.empty()))
    return false;
  uint64_t seconds;
  if (!ParseNumber(whole, kLongestSeconds, seconds)) return false;
  ns = seconds * kNsPerSecond;
  // Zeros pad the fraction to nine digits, so "5" becomes 500000000 ns and "12.5s" 12500000000 ns.
  // Nine digits always fit, so stoull cannot throw here.
  if (!fraction.empty()) ns += std::stoull(fraction + std::string(9 - fraction.size(), '0'));
  return true;
}

// The first retrace that begins at or after virtual time ns.
uint64_t FirstRetraceAtOrAfter(uint64_t ns, uint32_t frameRateMilliHz) {
  VirtualClock clock;
  clock.frameRateMilliHz = frameRateMilliHz;
  // The product needs 128 bits: 10^17 ns times 60000 mHz is 6 * 10^21. For 12.5 s at 60000 mHz the
  // estimate is 750.
  uint64_t n = static_cast<uint64_t>(static_cast<unsigned __int128>(ns) * frameRateMilliHz / (kNsPerSecond * 1000));
  // The search starts one retrace before the estimate, but not below 1, and walks forward by the
  // clock's own start times, so the rounding of the division does not decide the result. It stops
  // at UINT32_MAX, which Resolve takes as out of range.
  n = n > 1 ? n - 1 : 1;
  while (n < UINT32_MAX && RetraceStartTime(clock, static_cast<uint32_t>(n)) < ns) ++n;
  return n;
}

// The options that name a retrace, each in the latest entry of its list.
enum class Moment { Key, Break, Dump, Limit };

// Gives the place where a moment's retrace is stored. The reference is good only until the list
// grows, so callers use it at once and keep the index instead.
uint32_t& RetraceOf(IntroOptions& options, Moment moment, size_t index) {
  switch (moment) {
    case Moment::Key: return options.keys[index].retrace;
    case Moment::Break: return options.breaks[index];
    case Moment::Dump: return options.dumps[index].retrace;
    case Moment::Limit: break;
  }
  return options.maxRetraces;
}

// The list must not be empty, or size() - 1 wraps around. The option readers therefore append
// their entry before they parse its value. The limit has no list, and its index is ignored.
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
    // Tried first; a plain number lacks the final s and falls through to ParseNumber.
    if (ParseSeconds(text, value)) {
      // The entry's retrace keeps its initial value until Resolve replaces it.
      pending_.push_back({moment, index, value});
      return true;
    }
    // Zero is refused because retraces count from 1.
    if (!ParseNumber(text, UINT32_MAX, value) || value == 0) return false;
    RetraceOf(options_, moment, index) = static_cast<uint32_t>(value);
    return true;
  }

  // Must run after the last option, so that an --adapter that follows a --key still decides the
  // rate at which the key's seconds are counted.
  bool Resolve(std::string& message) {
    uint32_t rate = FrameRateMilliHz(options_.machine.adapter);
    for (const Pending& p : pending_) {
      uint64_t n = FirstRetraceAtOrAfter(p.ns, rate);
      // The search gives UINT32_MAX also when it ran into its cap, so that number is refused even
      // though it can be given directly as a retrace.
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
    // An index rather than a pointer, since later options may make the vector move its entries.
    size_t index;
    uint64_t ns;
  };
  IntroOptions& options_;
  std::vector<Pending> pending_;
};

const char kRetraceForm[] = "N is a retrace from 1 to 4294967295, or seconds of virtual time with an s (12.5s)";
const char kCodeForm[] = "a code from 0 to 255, decimal or 0x-hex";

// "N[:CHAR[:SCAN]]". CHAR is a character typed as itself unless it is a
// digit, or a number: its code; so "q" and "0x71" are one key.
bool ParseKey(const std::string& text, ScriptedKey& key, RetraceParser& retraces, std::string& why) {
  size_t colon = text.find(':');
  if (!retraces.Parse(text.substr(0, colon), Moment::Key)) return why = kRetraceForm, false;
  // Filled in first, so that a bare N is a Space.
  key.character = ' ', key.scan = UsScanCode(' ');
  if (colon == std::string::npos) return true;
  std::string rest = text.substr(colon + 1);  // CHAR[:SCAN]
  // A character that is not a digit, alone or before SCAN's colon, is
  // typed as itself (a colon too).
  bool typed = !rest.empty() && !std::isdigit(static_cast<unsigned char>(rest[0])) && (rest.size() == 1 || rest[1] == ':');
  // "60:q" types q, and "60:::57" types a colon with scan code 57. "60:5" is the code 5, not the
  // digit, which is typed as 0x35.
  std::string character = typed ? rest.substr(0, 1) : rest.substr(0, rest.find(':'));
  // For an empty string, character[0] is the terminating zero; ParseNumber then refuses the empty
  // text, so "60:" is an error.
  uint64_t value = static_cast<unsigned char>(character[0]);
  if (!typed && !ParseNumber(character, 255, value))
    return why = std::string("CHAR is one character that is not a digit, or ") + kCodeForm, false;
  key.character = static_cast<uint8_t>(value);
  key.scan = UsScanCode(key.character);
  // Equal sizes mean that nothing follows CHAR; otherwise a colon does, and the + 1 below skips
  // it.
  if (character.size() == rest.size()) return true;
  if (!ParseNumber(rest.substr(character.size() + 1), 255, value)) return why = std::string("SCAN is ") + kCodeForm, false;
  key.scan = static_cast<uint8_t>(value);
  return true;
}

bool HasSuffix(const std::string& text, const char* suffix) {
  size_t n = std::strlen(suffix);
  // The text must be longer than the suffix, so ".png" alone is no file name.
  return text.size() > n && text.compare(text.size() - n, n, suffix) == 0;
}

// The folder of a dump must take a new file, so that a wrong path ends the
// run before it starts, as it does for the files created before the run.
// Trying it is the one test that holds for root and read-only mounts alike.
bool FolderTakesFiles(const std::string& file, std::string& why) {
  std::filesystem::path folder = std::filesystem::path(file).parent_path();
  std::error_code error;
  // A name without a folder part means the current folder, which needs no test of its own here.
  if (!folder.empty() && !std::filesystem::is_directory(folder, error))
    return why = "there is no folder '" + folder.string() + "'", false;
  std::string where = folder.empty() ? "." : folder.string(), probe = where + "/.intro-probe-XXXXXX";
  // mkstemp replaces the X's in place with a name not yet in use and creates the file, so no
  // existing file is touched. It is removed again at once.
  int fd = mkstemp(probe.data());
  if (fd < 0) return why = "cannot write in the folder '" + where + "': " + ErrorText(errno), false;
  close(fd);
  unlink(probe.c_str());
  return true;
}

// "N:FILE" or "exit:FILE"; the file's kind is told by its extension.
bool ParseDump(const std::string& text, ScheduledDump& dump, RetraceParser& retraces, std::string& why) {
  // The first colon separates, so a file name may contain more of them.
  size_t colon = text.find(':');
  if (colon == std::string::npos) return why = "takes N:FILE or exit:FILE", false;
  std::string when = text.substr(0, colon);
  dump.file = text.substr(colon + 1);
  dump.atExit = when == "exit";
  dump.retrace = 0;
  // A time in seconds passes here even if it proves too late; Resolve reports that once the
  // adapter is known.
  if (!dump.atExit && !retraces.Parse(when, Moment::Dump)) return why = std::string(kRetraceForm) + ", or exit", false;
  if (!HasSuffix(dump.file, ".png") && !HasSuffix(dump.file, ".bin")) return why = "FILE must end in .png or .bin", false;
  // Comes last because it touches the disk, which a value with a bad time or extension should not
  // cause.
  return FolderTakesFiles(dump.file, why);
}

// Names match exactly, in lower case; on failure the adapter keeps its former value.
bool ParseAdapter(const std::string& text, Adapter& adapter, std::string& why) {
  static const struct { const char* name; Adapter adapter; } kAdapters[] = {
      {"vga", Adapter::Vga}, {"mcga", Adapter::Mcga}, {"ega", Adapter::Ega},
      {"cga", Adapter::Cga}, {"mda", Adapter::Mda},   {"none", Adapter::None}};
  for (const auto& entry : kAdapters)
    if (text == entry.name) return adapter = entry.adapter, true;
  return why = "takes vga, mcga, ega, cga, mda or none", false;
}

bool ParseBounded(const std::string& text, uint64_t limit, uint64_t& value, std::string& why) {
  if (ParseNumber(text, limit, value)) return true;
  return why = "takes a number from 0 to " + std::to_string(limit), false;
}

bool ParseFile(const std::string& text, std::string& file, std::string& why) {
  // "--wav=" would give an empty name, and that stands for an output not asked for.
  if (text.empty()) return why = "takes a file name", false;
  return file = text, true;
}

// What one parse has read so far.
struct Reading {
  IntroOptions& options;
  // Bound to the member above, which must stay declared before it: members are initialised in the
  // order of their declaration.
  RetraceParser retraces{options};
  // Tells a limit the user gave from the options' initial value, so that the headless default does
  // not replace it.
  bool maxGiven = false;
  // Anything but Run ends the reading of further words.
  ParseOutcome outcome = ParseOutcome::Run;
};

// An option's effect; `value` is empty for a switch. False with why: what
// the value must be.
using ReadOption = bool (*)(const std::string& value, Reading& reading, std::string& why);

// Every option, once: the parser reads by it, --help shows it, and a
// misspelt name is matched against it.
struct OptionEntry {
  const char* name;
  const char* alias;  // a short name, or nullptr
  // Decides whether ReadOneOption takes a value at all, and is quoted when the value is missing.
  const char* value;  // the form of its value; nullptr for a switch
  const char* meaning;
  ReadOption read;
};

// Each reader returns true on success, so a switch can return its own assignment. A failing reader
// sets why and gives false through the comma operator. The order here is the order in the help,
// and it breaks ties between suggestions.
const OptionEntry kOptions[] = {
    {"--headless", nullptr, nullptr, "no window and no sound device; the virtual clock runs as fast as it can",
     [](const std::string&, Reading& r, std::string&) { return r.options.headless = true; }},
    {"--key", nullptr, "N[:CHAR[:SCAN]]",
     "a keystroke in the BIOS keyboard ring at retrace N: Space, or CHAR (a character typed as itself, or its code "
     "in decimal or 0x-hex) with the US keyboard's scan code or SCAN; may repeat",
     [](const std::string& v, Reading& r, std::string& why) {
       // Appended before parsing, because RetraceParser writes to the latest entry. A bad value
       // leaves the entry behind, but the parse then ends in an error.
       r.options.keys.push_back({});
       return ParseKey(v, r.options.keys.back(), r.retraces, why);
     }},
    {"--break", nullptr, "N", "Ctrl-Break at retrace N; may repeat",
     [](const std::string& v, Reading& r, std::string& why) {
       // The entry must exist before Parse looks for the latest index; 0 is only a placeholder.
       r.options.breaks.push_back(0);
       return r.retraces.Parse(v, Moment::Break) || (why = kRetraceForm, false);
     }},
    {"--adapter", nullptr, "NAME", "the display adapter: vga (the default), mcga, ega, cga, mda or none",
     [](const std::string& v, Reading& r, std::string& why) { return ParseAdapter(v, r.options.machine.adapter, why); }},
    {"--no-fm", nullptr, nullptr, "no FM sound card",
     [](const std::string&, Reading& r, std::string&) { return !(r.options.machine.fmChip = false); }},
    {"--heap-bytes", nullptr, "N", "how many bytes the program's heap can hand out",
     [](const std::string& v, Reading& r, std::string& why) {
       uint64_t n;
       return ParseBounded(v, UINT32_MAX, n, why) && (r.options.machine.heapBytes = static_cast<uint32_t>(n), true);
     }},
    {"--dump", nullptr, "N|exit:FILE",
     "the machine state at retrace N or at the end: FILE.png the picture the viewer sees, FILE.bin the raw state; "
     "may repeat",
     [](const std::string& v, Reading& r, std::string& why) {
       // Appended first, as for a key, so that the retrace lands in this dump.
       r.options.dumps.push_back({});
       return ParseDump(v, r.options.dumps.back(), r.retraces, why);
     }},
    {"--trace", nullptr, "FILE", "what the program does, one JSON object a line",
     [](const std::string& v, Reading& r, std::string& why) { return ParseFile(v, r.options.traceFile, why); }},
    {"--wav", nullptr, "FILE",
     "record the FM card's sound from power-on: FILE.wav up to 4 GiB (6 h), FILE.rf64 or FILE.w64 for longer",
     [](const std::string& v, Reading& r, std::string& why) { return ParseFile(v, r.options.wavFile, why); }},
    {"--video", nullptr, "FILE",
     "record picture and sound from power-on: FILE.mkv lossless (FFV1, FLAC), FILE.mp4 to share (H.264, AAC)",
     [](const std::string& v, Reading& r, std::string& why) {
       if (!IsVideoFileName(v)) return why = "FILE must end in .mkv or .mp4", false;
       return ParseFile(v, r.options.videoFile, why);
     }},
    {"--max-retraces", nullptr, "N",
     "end with exit code 124 if the program has not ended by retrace N (headless default: 200000)",
     [](const std::string& v, Reading& r, std::string& why) {
       // Set also for a limit in seconds that is still to be resolved, so the default cannot take
       // its place.
       return (r.maxGiven = r.retraces.Parse(v, Moment::Limit)) || (why = kRetraceForm, false);
     }},
    {"--fullscreen", nullptr, nullptr, "start the window in full screen",
     [](const std::string&, Reading& r, std::string&) { return r.options.fullScreen = true; }},
    {"--volume", nullptr, "N", "the sound device's volume, 0 to 100 (default 100)",
     [](const std::string& v, Reading& r, std::string& why) {
       uint64_t n;
       return ParseBounded(v, 100, n, why) && (r.options.volume = static_cast<int>(n), true);
     }},
    {"--mute", nullptr, nullptr, "no sound device",
     [](const std::string&, Reading& r, std::string&) { return r.options.mute = true; }},
    {"--help", "-h", nullptr, "show this help and exit",
     [](const std::string&, Reading& r, std::string&) { return r.outcome = ParseOutcome::Help, true; }},
    {"--version", nullptr, nullptr, "show the version and exit",
     [](const std::string&, Reading& r, std::string&) { return r.outcome = ParseOutcome::Version, true; }},
};

struct HelpEntry {
  const char* term;
  const char* meaning;
};

const HelpEntry kWindowKeys[] = {
    {"Ctrl+F5", "write a screenshot, intro_001.png and on, in the current folder"},
    {"Ctrl+Shift+F5", "start or stop a video recording, intro_001.mp4 and on"},
    {"Ctrl+Alt+F5", "the same, where the desktop leaves it to the window"},
    {"Ctrl+F6", "start or stop a WAV recording, intro_001.wav and on"},
    {"Alt+Pause", "pause or resume the emulated PC"},
    {"Alt+Enter", "full screen on or off"},
    {"Ctrl+Break, Ctrl+C", "Ctrl-Break for the program"},
};

const HelpEntry kExitCodes[] = {
    {"0", "the program ended"},
    {"1", "an output could not be written, or the display was lost"},
    {"2", "a usage error, or no window could be opened"},
    {"124", "the program had not ended by the retrace limit"},
    {"203", "the program's heap overflowed"},
    {"255", "the program was ended by Ctrl-Break"},
    {"128+n", "ended by signal n, after finishing the outputs"},
};

constexpr size_t kHelpWidth = 80;
// Leaves 80 - 27 = 53 columns for the meanings.
constexpr size_t kMeaningColumn = 27;

// The words of text after `first`, in lines of at most kHelpWidth columns,
// each later line indented by `indent` spaces.
std::string Wrapped(std::string first, const std::string& text, size_t indent) {
  std::string out, line = std::move(first);
  bool lineHasWord = false;
  size_t at = 0;
  while (at < text.size()) {
    // At the last word find gives npos, and min turns it into the text's end; at then passes the
    // end and the loop stops.
    size_t end = std::min(text.find(' ', at), text.size());
    std::string word = text.substr(at, end - at);
    at = end + 1;
    // Breaks only after a word, so one that is too long for any line stands alone and overflows
    // instead of leaving an empty line before it.
    if (lineHasWord && line.size() + 1 + word.size() > kHelpWidth) {
      out += line + "\n";
      line = std::string(indent, ' '), lineHasWord = false;
    }
    // The first word gets no space, since the term's padding or the indent already precedes it.
    line += (lineHasWord ? " " : "") + word;
    lineHasWord = true;
  }
  return out + line + "\n";
}

// "  TERM" padded to the meaning's column, then the meaning.
std::string HelpLine(const std::string& term, const char* meaning) {
  std::string first = "  " + term;
  // "  --headless" has 12 columns and is padded to 27. A term of 26 or more still gets two spaces,
  // and its meaning starts further right on that line only.
  first.resize(std::max(first.size() + 2, kMeaningColumn), ' ');
  return Wrapped(first, meaning, kMeaningColumn);
}

// Gives "-h, --help" for an entry with an alias and "--adapter NAME" for one with a value.
std::string OptionTerm(const OptionEntry& entry) {
  std::string term = entry.alias ? std::string(entry.alias) + ", " + entry.name : entry.name;
  return entry.value ? term + " " + entry.value : term;
}

const OptionEntry* FindOption(const std::string& name) {
  for (const OptionEntry& entry : kOptions)
    if (name == entry.name || (entry.alias && name == entry.alias)) return &entry;
  return nullptr;
}

// The least number of inserted, deleted or replaced characters that turns a into b. One row
// suffices: after step i, row[j] is the distance from the first i characters of a to the first j
// of b.
size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // Saved before it is overwritten, as the next column needs it as its diagonal.
      size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// "; did you mean --headless?" for a name two edits or less from an option,
// or the start of one.
std::string Suggestion(const std::string& name) {
  const OptionEntry* nearest = nullptr;
  // One more than the largest distance accepted, so a name three edits away gets no suggestion.
  size_t best = 3;
  for (const OptionEntry& entry : kOptions) {
    std::string option = entry.name;
    // "--full" is six edits from --fullscreen but starts it, and so counts as 1. The size test
    // keeps "--" and one letter from matching as a start.
    size_t distance = name.size() > 3 && option.rfind(name, 0) == 0 ? 1 : EditDistance(name, option);
    // Only a smaller distance replaces the nearest, so among equals the earlier entry in the table
    // wins.
    if (distance < best) best = distance, nearest = &entry;
  }
  return nearest ? std::string("; did you mean ") + nearest->name + "?" : "";
}

// One file written by two outputs would hold neither; two dumps of one
// file are one output written twice, the later dump winning. A file is
// known by its device and inode when it exists, and otherwise by the path
// it would be created at, its links followed, so that a hard link or a
// link to a file not yet made is the same file too.
struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::filesystem::path path;
  bool operator==(const FileIdentity& other) const {
    // A file that exists and one that does not are never the same, so device and inode are
    // compared only with each other.
    if (exists != other.exists) return false;
    return exists ? device == other.device && inode == other.inode : path == other.path;
  }
};

FileIdentity IdentityOf(const std::string& file) {
  namespace fs = std::filesystem;
  FileIdentity identity;
  struct stat status;
  // stat follows links, so a link to an existing file gets the identity of its target.
  if (stat(file.c_str(), &status) == 0) {
    identity.exists = true, identity.device = status.st_dev, identity.inode = status.st_ino;
    return identity;
  }
  std::error_code error;
  fs::path path = fs::absolute(file, error);
  // Reached only when stat failed, for instance on a link whose target is not made yet. The limit
  // of 40 ends a circle of links.
  for (int hops = 0; hops < 40 && fs::is_symlink(path, error); ++hops) {
    fs::path target = fs::read_symlink(path, error);
    // A relative target counts from the folder of the link, not from the current one.
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  // Resolves the part of the path that exists and tidies the rest, so "a/../x.wav" and "x.wav"
  // compare equal when folder a exists.
  identity.path = fs::weakly_canonical(path, error);
  // If that fails, the name as given, only tidied, has to serve.
  if (error) identity.path = fs::path(file).lexically_normal();
  return identity;
}

bool OutputsApart(const IntroOptions& options, std::string& message) {
  struct NamedOutput {
    const char* option;
    std::string file;
  };
  std::vector<NamedOutput> outputs;
  for (NamedOutput output : {NamedOutput{"--trace", options.traceFile}, NamedOutput{"--wav", options.wavFile},
                             NamedOutput{"--video", options.videoFile}})
    if (!output.file.empty()) outputs.push_back(output);
  for (const ScheduledDump& dump : options.dumps) outputs.push_back({"--dump", dump.file});
  // Parallel to outputs, so that each file is looked up once and not for every pair.
  std::vector<FileIdentity> identities;
  for (const NamedOutput& output : outputs) identities.push_back(IdentityOf(output.file));
  for (size_t i = 0; i < outputs.size(); ++i)
    for (size_t j = i + 1; j < outputs.size(); ++j) {
      const NamedOutput &a = outputs[i], &b = outputs[j];
      // Only dumps can share an option's name here, and two dumps may share a file.
      if (std::strcmp(a.option, b.option) == 0 || !(identities[i] == identities[j])) continue;
      message = std::string(a.option) + " '" + a.file + "' and " + b.option + " '" + b.file + "' both write one file";
      return false;
    }
  return true;
}

// One dash is not enough, so a value such as "-x" is still taken as the next word. A value that
// starts with two dashes must be given after an equals sign.
bool LooksLikeOption(const char* word) { return std::strncmp(word, "--", 2) == 0; }

// Reads one option from argv[i] (and its value from argv[i + 1] unless it
// is given as --name=value); false with the one-line reason.
bool ReadOneOption(int argc, const char* const* argv, int& i, Reading& reading, std::string& message) {
  std::string word = argv[i], name = word, value;
  size_t equals = word.find('=');
  bool inline_ = LooksLikeOption(argv[i]) && equals != std::string::npos;
  // The first equals sign splits, so "--trace=a=b" names the file "a=b".
  if (inline_) name = word.substr(0, equals), value = word.substr(equals + 1);
  const OptionEntry* entry = FindOption(name);
  // The message shows the word as typed, but only the name before the equals sign is matched for a
  // suggestion.
  if (!entry) return message = "unknown option '" + word + "'" + (LooksLikeOption(argv[i]) ? Suggestion(name) : ""), false;
  // Holds for an empty value too: "--mute=" is refused.
  if (!entry->value && inline_) return message = name + " takes no value", false;
  if (entry->value && !inline_) {
    if (i + 1 >= argc) return message = name + " needs a value: " + entry->value, false;
    // Catches a forgotten value, which would otherwise swallow the next option: "--trace --mute"
    // is an error, not a file named "--mute".
    if (LooksLikeOption(argv[i + 1]))
      return message = name + " needs a value, " + entry->value + ", before the option '" + argv[i + 1] + "'", false;
    // Moves the caller's index, so its loop goes on after the value.
    value = argv[++i];
  }
  std::string why;
  if (entry->read(value, reading, why)) return true;
  message = name + " '" + value + "': " + why;
  return false;
}

}  // namespace

std::string IntroHelp() {
  std::string help = "usage: " + ProgramName() + " [OPTION]...\n";
  help += "Runs the intro on an emulated PC: in a window with sound, or headless.\n";
  help += Wrapped("", "N is a retrace, counted from 1 at power-on, or seconds of virtual time with an s suffix (12.5s): "
                      "the first retrace that begins at or after that time, at 70.086 Hz on VGA and MCGA and 60 Hz on "
                      "the other adapters. A value follows its option as the next word or after = (--key=30s).", 0);
  help += "\nOptions:\n";
  // A new entry in the table appears here without further work.
  for (const OptionEntry& entry : kOptions) help += HelpLine(OptionTerm(entry), entry.meaning);
  help += "\nKeys in the window (the emulated PC never sees them):\n";
  for (const HelpEntry& key : kWindowKeys) help += HelpLine(key.term, key.meaning);
  help += "\nExit codes:\n";
  for (const HelpEntry& code : kExitCodes) help += HelpLine(code.term, code.meaning);
  return help;
}

ParseOutcome ParseIntroOptions(int argc, const char* const* argv, IntroOptions& options, std::string& message) {
  Reading reading{options};
  // Stops after --help or --version, so later words are not read, while a bad word before them is
  // still an error.
  for (int i = 1; i < argc && reading.outcome == ParseOutcome::Run; ++i)
    if (!ReadOneOption(argc, argv, i, reading, message)) return ParseOutcome::Error;
  // Help and version need no run, so unresolved times and clashing outputs do not matter to them.
  if (reading.outcome != ParseOutcome::Run) return reading.outcome;
  if (!reading.retraces.Resolve(message)) return ParseOutcome::Error;
  if (options.headless && !reading.maxGiven) options.maxRetraces = kDefaultHeadlessMaxRetraces;
  // Checked last, as two files can clash only once all are known, whatever the order of their
  // options.
  return OutputsApart(options, message) ? ParseOutcome::Run : ParseOutcome::Error;
}
