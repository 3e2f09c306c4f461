/*
 * Puts two handlers of its own in place of Xlib's process-wide ones and keeps what they see in
 * flags, which the query functions return. Xlib passes its handlers no user data, so the state is
 * file-wide and covers one window. In a build without SDL's X11 driver the same functions do
 * nothing or answer false.
 */
#include "platform/window/x11_watch.h"

#include <SDL_syswm.h>
#include <unistd.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>

namespace {

::Window gWatched = 0;
bool gGone = false;
XErrorHandler gPreviousHandler = nullptr;
void (*gDisplayLost)() = nullptr;
bool gLost = false;

int OnXError(Display* display, XErrorEvent* error) {
  if (gWatched != 0 && error->resourceid == gWatched) {
    gGone = true;
    return 0;
  }
  return gPreviousHandler ? gPreviousHandler(display, error) : 0;
}

// Xlib ends the process when this returns; the front end's handler ends it
// first. Should finishing the outputs reach X again, the process just ends.
int OnXIoError(Display*) {
  if (gLost) _exit(1);
  // Set before the callback runs, so that DisplayLost() is already true while the outputs are
  // finished.
  gLost = true;
  gDisplayLost();
  _exit(1);
}

}  // namespace

void WatchX11(SDL_Window* window, void (*displayLost)()) {
  SDL_SysWMinfo info;
  // SDL fills the structure only if the caller has first stored the version it was built with.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  gWatched = info.info.x11.window;
  gPreviousHandler = XSetErrorHandler(OnXError);
  // Stored before the I/O handler is installed, which calls it without a null test.
  gDisplayLost = displayLost;
  XSetIOErrorHandler(OnXIoError);
}

bool WindowDestroyedFromOutside() { return gGone; }
bool DisplayLost() { return gLost; }

bool X11WithoutDirectRendering(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  int opcode, event, error;
  return !XQueryExtension(info.info.x11.display, "DRI3", &opcode, &event, &error) &&
         !XQueryExtension(info.info.x11.display, "DRI2", &opcode, &event, &error);
}

#else

void WatchX11(SDL_Window*, void (*)()) {}
bool WindowDestroyedFromOutside() { return false; }
bool DisplayLost() { return false; }
bool X11WithoutDirectRendering(SDL_Window*) { return false; }

#endif
