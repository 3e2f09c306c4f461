// The trace file of a run (--trace): one JSON object per line,
//   {"t_us":1296640,"retrace":90,"event":"video_mode","mode":19}
// the virtual time in microseconds, the retraces begun by then, the event's
// name and its fields by name. Written by the session, read back by the
// tests and tools with the reader here.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "platform/machine/trace.h"

// False when the line could not be written.
bool WriteTraceLine(FILE* file, const TraceEvent& event);

// Every event of a trace file, in order; empty when it cannot be read.
std::vector<TraceEvent> ReadTraceFile(const std::string& path);

// The names the file gives an event and its fields ("key_taken", "char").
const char* TraceEventName(TraceKind kind);
// The field of that name, -1 when the event has none.
long TraceField(const TraceEvent& event, const std::string& name);
