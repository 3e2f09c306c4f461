/*
 * Writes trace events as JSON lines and reads them back, both from one table that gives each event
 * kind its name and its fields' names and forms. Writing looks the kind up by its number; reading
 * matches the name in the line against the table and then looks for that kind's fields. The reader
 * is no general JSON parser: it searches for quoted names and expects the spacing that the writer
 * uses.
 */
#include "platform/host/trace_file.h"

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

// How a field's integer is spelled: a number, true/false, or the vector
// event's "set"/"restored".
enum class Form : uint8_t { Number, Flag, VectorAction };

struct FieldFormat {
  const char* name;
  Form form;
};

// A kind has at most two fields; unused entries have a null name, which ends the reading of
// fields.
struct KindFormat {
  TraceKind kind;
  const char* name;
  FieldFormat fields[2];
};

// Rows must stand in the order of TraceKind's values, because FormatOf uses the kind as an index.
constexpr KindFormat kFormats[kTraceKindCount] = {
    {TraceKind::DisplayCode, "display_code", {{"supported", Form::Flag}, {"code", Form::Number}}},
    {TraceKind::VideoMode, "video_mode", {{"mode", Form::Number}, {}}},
    {TraceKind::Vector, "vector", {{"number", Form::Number}, {"action", Form::VectorAction}}},
    {TraceKind::FmWrite, "fm_write", {{"reg", Form::Number}, {"value", Form::Number}}},
    {TraceKind::KeyStored, "key_stored", {{"char", Form::Number}, {"scan", Form::Number}}},
    {TraceKind::KeyTaken, "key_taken", {{"char", Form::Number}, {"scan", Form::Number}}},
    {TraceKind::Break, "break", {}},
    {TraceKind::Exit, "exit", {{"code", Form::Number}, {}}},
};

const KindFormat& FormatOf(TraceKind kind) { return kFormats[static_cast<int>(kind)]; }

constexpr const char* kVectorActions[2] = {"set", "restored"};

std::string Spell(const FieldFormat& field, uint32_t value) {
  switch (field.form) {
    case Form::Flag: return value ? "true" : "false";
    case Form::VectorAction: return std::string("\"") + kVectorActions[value != 0] + "\"";
    case Form::Number: break;
  }
  return std::to_string(value);
}

// The text after "name": in the line, or nullptr.
const char* ValueOf(const std::string& line, const char* name) {
  // The quotes and the colon are part of the search, so "code" is not found inside "display_code".
  // The result points into the line and is valid only while the line is unchanged. For
  // "retrace":90 it points at the 9.
  std::string key = std::string("\"") + name + "\":";
  size_t at = line.find(key);
  return at == std::string::npos ? nullptr : line.c_str() + at + key.size();
}

bool ReadField(const FieldFormat& field, const char* text, uint32_t& value) {
  switch (field.form) {
    case Form::Flag:
      // Only the start of the text is compared, since the rest of the line follows the value.
      value = std::strncmp(text, "true", 4) == 0;
      return value || std::strncmp(text, "false", 5) == 0;
    case Form::VectorAction:
      for (uint32_t i = 0; i < 2; ++i) {
        std::string quoted = std::string("\"") + kVectorActions[i] + "\"";
        if (std::strncmp(text, quoted.c_str(), quoted.size()) == 0) return value = i, true;
      }
      return false;
    case Form::Number: break;
  }
  char* end = nullptr;
  value = static_cast<uint32_t>(std::strtoul(text, &end, 10));
  // No digits leave end at text, which marks the field as unreadable.
  return end != text;
}

// One line as WriteTraceLine writes it; false for anything else.
bool ParseTraceLine(const std::string& line, TraceEvent& event) {
  const char* time = ValueOf(line, "t_us");
  const char* retrace = ValueOf(line, "retrace");
  const char* name = ValueOf(line, "event");
  if (!time || !retrace || !name) return false;
  const KindFormat* format = nullptr;
  for (const KindFormat& candidate : kFormats) {
    std::string quoted = std::string("\"") + candidate.name + "\"";
    if (std::strncmp(name, quoted.c_str(), quoted.size()) == 0) format = &candidate;
  }
  if (!format) return false;
  // Starts afresh because ReadTraceFile passes the same event for each line; fields left from the
  // line before would otherwise be counted.
  event = TraceEvent{format->kind};
  event.timeUs = std::strtoull(time, nullptr, 10);
  event.retrace = static_cast<uint32_t>(std::strtoul(retrace, nullptr, 10));
  for (const FieldFormat& field : format->fields) {
    const char* text = field.name ? ValueOf(line, field.name) : nullptr;
    // A missing field ends the reading but keeps the event, with fieldCount telling how many were
    // found.
    if (!text) break;
    if (!ReadField(field, text, event.fields[event.fieldCount])) return false;
    ++event.fieldCount;
  }
  return true;
}

}  // namespace

const char* TraceEventName(TraceKind kind) { return FormatOf(kind).name; }

bool WriteTraceLine(FILE* file, const TraceEvent& event) {
  const KindFormat& format = FormatOf(event.kind);
  std::string line = "{\"t_us\":" + std::to_string(event.timeUs) + ",\"retrace\":" + std::to_string(event.retrace) +
                     ",\"event\":\"" + format.name + "\"";
  for (int i = 0; i < event.fieldCount; ++i)
    line += std::string(",\"") + format.fields[i].name + "\":" + Spell(format.fields[i], event.fields[i]);
  line += "}\n";
  // Success means that the stream took the line; an error in writing out its buffer may show only
  // at a later write or at the close.
  return std::fputs(line.c_str(), file) >= 0;
}

std::vector<TraceEvent> ReadTraceFile(const std::string& path) {
  std::vector<TraceEvent> events;
  std::ifstream in(path);
  TraceEvent event{};
  for (std::string line; std::getline(in, line);)
    if (ParseTraceLine(line, event)) events.push_back(event);
  return events;
}

long TraceField(const TraceEvent& event, const std::string& name) {
  const KindFormat& format = FormatOf(event.kind);
  for (int i = 0; i < event.fieldCount; ++i)
    if (name == format.fields[i].name) return event.fields[i];
  return -1;
}
