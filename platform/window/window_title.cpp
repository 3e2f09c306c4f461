/*
 * Appends one part for each state that is set, in a fixed order, and keeps nothing between calls.
 */
#include "platform/window/window_title.h"

#include <cstdio>

namespace {

// 0:07, 12:30, 1:02:03: whole seconds, as a recorder's counter shows them.
std::string RunningTime(double seconds) {
  // The cast drops the fraction, so 65.9 counts as 65; zero, negative and NaN all give 0:00.
  long whole = seconds > 0 ? static_cast<long>(seconds) : 0;
  char text[32];
  // 3723 gives 1:02:03.
  if (whole >= 3600) std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
  else std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

}  // namespace

std::string WindowTitle(const TitleState& state) {
  std::string title = "intro";
  if (state.paused) title += " - paused";
  if (state.videoSeconds) title += " - recording video " + RunningTime(*state.videoSeconds);
  if (state.recordingWav) title += " - recording WAV";
  if (!state.note.empty()) title += " - " + state.note;
  return title;
}
