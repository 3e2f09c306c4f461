// The window's title says what the window is doing, for a user who started
// it from the desktop and never sees standard error: paused, recording video
// (with its running time) or WAV, and a capture's outcome for a moment.
#pragma once
#include <optional>
#include <string>

struct TitleState {
  bool paused = false;
  std::optional<double> videoSeconds;  // the key's video recording, while it runs
  bool recordingWav = false;
  std::string note;  // "wrote intro_001.png", while it is shown
};

// How long a capture's outcome stays in the title.
constexpr double kTitleNoteSeconds = 3;

// "intro", then each state that holds: "intro - paused - recording video 1:05".
std::string WindowTitle(const TitleState& state);
