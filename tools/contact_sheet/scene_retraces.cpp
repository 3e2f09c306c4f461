// Prints the two retraces of a headless run that the contact sheet's moments
// are counted from: the switch to mode 13h, where the scene starts, and the
// taking of the key that ends it.
//
//   scene_retraces TRACE.jsonl      prints "START TAKEN"
#include <cstdio>

#include "platform/host/trace_file.h"

namespace {

constexpr uint32_t kGraphicsMode = 0x13;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return std::fprintf(stderr, "usage: scene_retraces TRACE.jsonl\n"), 2;
  long start = -1, taken = -1;
  for (const TraceEvent& event : ReadTraceFile(argv[1])) {
    if (start < 0 && event.kind == TraceKind::VideoMode && event.fields[0] == kGraphicsMode) start = event.retrace;
    if (taken < 0 && event.kind == TraceKind::KeyTaken) taken = event.retrace;
  }
  if (start < 0 || taken < 0)
    return std::fprintf(stderr, "scene_retraces: %s shows no scene ended by a key\n", argv[1]), 1;
  std::printf("%ld %ld\n", start, taken);
  return 0;
}
