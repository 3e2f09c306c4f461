/*
 * Compiles a score, line by line in one pass, into a byte table of fixed layout: instrument
 * records, the order list, then the patterns. One Compiler holds the state the lines share, so an
 * instrument must be defined above the rows that name it, and a row belongs to the last pattern
 * heading before it. The first error ends the run and leaves its line number and reason in the
 * message; the module may then be partly filled.
 */
#include "tools/song/score.h"

#include <array>
#include <map>
#include <sstream>

namespace {

constexpr size_t kInstruments = 128;
constexpr size_t kInstrumentBytes = 12;
// Offsets follow from the sizes: the order list starts at 128 * 12 = 1536, the patterns at 1536 +
// 51 = 1587, and each pattern takes 64 * 9 * 2 = 1152 bytes.
constexpr size_t kOrderList = kInstruments * kInstrumentBytes;
constexpr size_t kOrderEntries = 51;
constexpr size_t kPatterns = kOrderList + kOrderEntries;
constexpr size_t kRows = 64;
constexpr size_t kChannels = 9;
constexpr size_t kPatternBytes = kRows * kChannels * 2;
constexpr uint8_t kKeyOff = 0x7F;
constexpr uint8_t kInstrumentChange = 0x80;

// Takes exactly two digits of either case, and leaves value untouched on failure.
bool Hex(const std::string& text, uint8_t& value) {
  if (text.size() != 2) return false;
  unsigned v = 0;
  for (char c : text) {
    v <<= 4;
    if (c >= '0' && c <= '9') v |= c - '0';
    else if (c >= 'A' && c <= 'F') v |= c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') v |= c - 'a' + 10;
    else return false;
  }
  value = static_cast<uint8_t>(v);
  return true;
}

// A comment starts at a '#' that begins the line or follows a blank; the '#'
// of a sharp note follows its letter.
size_t CommentStart(const std::string& s) {
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == '#' && (i == 0 || s[i - 1] == ' ' || s[i - 1] == '\t')) return i;
  return s.size();
}

// Dropping the carriage return as well lets a score with CR LF line ends compile the same. A text
// of blanks alone becomes empty.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r"), e = s.find_last_not_of(" \t\r");
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

struct Compiler {
  std::vector<uint8_t>& module;
  std::string& message;
  int line = 0;
  std::map<std::string, uint8_t> instrumentNumbers;
  size_t orders = 0;
  // Stays -1 until the first heading, so that Pattern expects number 0 first and Row can refuse
  // rows that come too early.
  int pattern = -1;
  size_t nextRow = 0;

  // Returns false every time, so a check can report and give up in a single return statement.
  bool Fail(const std::string& why) {
    message = "line " + std::to_string(line) + ": " + why;
    return false;
  }

  // instrument N Name mod r20 r40 r60 r80 rE0 car r20 r40 r60 r80 rE0 c0 V tune T
  bool Instrument(std::istringstream& in) {
    unsigned number = 0;
    std::string name, word;
    if (!(in >> number) || number >= kInstruments || !(in >> name)) return Fail("instrument needs a number below 128 and a name");
    if (instrumentNumbers.count(name)) return Fail("instrument name '" + name + "' is used twice");
    std::array<uint8_t, 5> mod{}, car{};
    uint8_t c0 = 0;
    unsigned tune = 0;
    for (auto [label, regs] : {std::pair{"mod", &mod}, std::pair{"car", &car}}) {
      if (!(in >> word) || word != label) return Fail(std::string("expected '") + label + "'");
      for (uint8_t& r : *regs)
        if (!(in >> word) || !Hex(word, r)) return Fail(std::string("expected five hex register values after ") + label);
    }
    if (!(in >> word) || word != "c0" || !(in >> word) || !Hex(word, c0)) return Fail("expected 'c0' and a hex value");
    if (!(in >> word) || word != "tune" || !(in >> tune) || tune > 15) return Fail("expected 'tune' and 0 to 15");
    if (in >> word) return Fail("unexpected '" + word + "'");
    uint8_t* b = &module[number * kInstrumentBytes];
    // The text gives the modulator before the carrier, but the record interleaves them register by
    // register, carrier first, with C0h ahead of the E0h pair. The tune goes into the high four
    // bits of the last byte: tune 3 is stored as 30h.
    const uint8_t bytes[kInstrumentBytes] = {car[0], mod[0], car[1], mod[1], car[2], mod[2], car[3], mod[3],
                                             c0,     car[4], mod[4], static_cast<uint8_t>(tune << 4)};
    std::copy(bytes, bytes + kInstrumentBytes, b);
    instrumentNumbers[name] = static_cast<uint8_t>(number);
    return true;
  }

  bool Order(std::istringstream& in) {
    std::string word;
    while (in >> word) {
      uint8_t entry = 0;
      if (!Hex(word, entry)) return Fail("order entries are two hex digits");
      // Tested before the write, because a 52nd entry would land where the patterns begin.
      if (orders == kOrderEntries) return Fail("more than 51 order entries");
      module[kOrderList + orders++] = entry;
    }
    return true;
  }

  bool Pattern(std::istringstream& in) {
    int number = -1;
    if (!(in >> number) || number != pattern + 1) return Fail("patterns are numbered 0, 1, 2 ... in order");
    // A heading closes the pattern before it; the last pattern has no heading after it, so Run
    // makes the same test at the end.
    if (pattern >= 0 && nextRow != kRows) return Fail("pattern " + std::to_string(pattern) + " has not 64 rows");
    pattern = number;
    nextRow = 0;
    // Growing keeps the bytes compiled so far and adds a zeroed pattern. It may move the buffer,
    // so no pointer into the module may be kept across a heading.
    module.resize(kPatterns + (pattern + 1) * kPatternBytes, 0);
    return true;
  }

  // Fills the two bytes at event: first the note, key off or instrument change mark, then the
  // effect or, after a change mark, the instrument's number.
  bool Cell(const std::string& text, uint8_t* event) {
    std::istringstream in(text);
    std::string note, effect, extra;
    if (!(in >> note >> effect) || (in >> extra)) return Fail("a cell is a note and an effect: '" + text + "'");
    if (note[0] == '@') {
      auto it = instrumentNumbers.find(note.substr(1));
      if (it == instrumentNumbers.end()) return Fail("no instrument named '" + note.substr(1) + "'");
      if (effect != "..") return Fail("an instrument change takes no effect");
      event[0] = kInstrumentChange;
      event[1] = it->second;
      return true;
    }
    // NoteByte's 0 can stand for a bad name because no valid note has that value; an empty note is
    // written as 0 only here.
    if (note == "---") event[0] = 0;
    else if (note == "===") event[0] = kKeyOff;
    else if (!(event[0] = NoteByte(note))) return Fail("no such note '" + note + "'");
    if (effect == "..") event[1] = 0;
    else if (!Hex(effect, event[1])) return Fail("effects are '..' or two hex digits");
    return true;
  }

  bool Row(const std::string& text) {
    if (pattern < 0) return Fail("a row before the first pattern");
    std::vector<std::string> fields;
    std::istringstream in(text);
    // Splitting at the bars makes the row number field 0 and the cells fields 1 to 9. A bar at the
    // very end of the line adds no empty field.
    for (std::string field; std::getline(in, field, '|');) fields.push_back(Trim(field));
    if (fields.size() != kChannels + 1) return Fail("a row is its number and nine cells");
    if (nextRow == kRows) return Fail("more than 64 rows");
    if (fields[0] != (nextRow < 10 ? "0" : "") + std::to_string(nextRow)) return Fail("expected row " + std::to_string(nextRow));
    uint8_t* row = &module[kPatterns + pattern * kPatternBytes + nextRow * kChannels * 2];
    for (size_t c = 0; c < kChannels; ++c)
      if (!Cell(fields[c + 1], row + 2 * c)) return false;
    ++nextRow;
    return true;
  }

  bool Run(std::istream& score) {
    module.assign(kPatterns, 0);
    for (std::string text; std::getline(score, text);) {
      ++line;
      text = Trim(text.substr(0, CommentStart(text)));
      if (text.empty()) continue;
      std::istringstream in(text);
      std::string keyword;
      in >> keyword;
      // A line without one of the three keywords is taken for a row, so a misspelt keyword is
      // reported by the checks in Row.
      bool ok = keyword == "instrument" ? Instrument(in)
                : keyword == "order"    ? Order(in)
                : keyword == "pattern"  ? Pattern(in)
                                        : Row(text);
      if (!ok) return false;
    }
    // Shortfalls show only when the input ends, so these messages carry the number of the last
    // line read.
    if (orders != kOrderEntries) return Fail("the order list has " + std::to_string(orders) + " of 51 entries");
    if (pattern < 0 || nextRow != kRows) return Fail("the last pattern has not 64 rows");
    return true;
  }
};

}  // namespace

// Octave and place in the octave give the byte: C-4 is 12 * 4 + 0 + 1 = 49, or 31h. The range test
// cuts off both ends: C-0 would be 1 and C#8 would be 62h, so both return 0, while C#0 and C-8 are
// the outermost notes accepted.
uint8_t NoteByte(const std::string& name) {
  static const char* const kNames[12] = {"C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-"};
  if (name.size() != 3 || name[2] < '0' || name[2] > '8') return 0;
  for (int i = 0; i < 12; ++i) {
    if (name.compare(0, 2, kNames[i]) != 0) continue;
    // The player's lowest note, 02h, is C#0; one step a semitone from there.
    int note = 12 * (name[2] - '0') + i + 1;
    return note >= 0x02 && note <= 0x61 ? static_cast<uint8_t>(note) : 0;
  }
  return 0;
}

bool CompileScore(std::istream& score, std::vector<uint8_t>& module, std::string& message) {
  // The values fill the fields in their declared order, so a change to Compiler's fields must be
  // matched here.
  Compiler compiler{module, message, 0, {}, 0, -1, 0};
  return compiler.Run(score);
}
