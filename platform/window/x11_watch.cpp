#include "platform/window/x11_watch.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>

namespace {

::Window gWatched = 0;
bool gGone = false;
XErrorHandler gPreviousHandler = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
  if (gWatched != 0 && error->resourceid == gWatched) {
    gGone = true;
    return 0;
  }
  return gPreviousHandler ? gPreviousHandler(display, error) : 0;
}

}  // namespace

void WatchForDestruction(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  gWatched = info.info.x11.window;
  gPreviousHandler = XSetErrorHandler(OnXError);
}

bool WindowDestroyedFromOutside() { return gGone; }

#else

void WatchForDestruction(SDL_Window*) {}
bool WindowDestroyedFromOutside() { return false; }

#endif
