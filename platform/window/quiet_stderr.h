// Keeps the host's libraries quiet while SDL probes for a display and an
// audio device: the sound and display libraries it tries report every
// backend that is missing on stderr, where the user expects at most the
// front end's own one-line verdict.
#pragma once

class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};
