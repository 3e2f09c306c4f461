/*
 * Points stderr at /dev/null from construction to destruction.
 */
#include "platform/window/quiet_stderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

QuietStderr::QuietStderr() : saved_(dup(STDERR_FILENO)) {
  std::fflush(stderr);
  int null = open("/dev/null", O_WRONLY);
  if (null < 0) return;
  dup2(null, STDERR_FILENO);
  close(null);
}

QuietStderr::~QuietStderr() {
  if (saved_ < 0) return;
  // Flushed first, so that text buffered meanwhile does not come out through the restored
  // descriptor.
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  close(saved_);
}
