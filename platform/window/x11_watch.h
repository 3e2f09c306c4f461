// What X does to the window from outside, taken as the window front end's
// own events rather than Xlib's defaults, which end the process with a raw
// message:
// - a window that another program destroys (a window manager's kill, or
//   `xdotool windowclose`) leaves SDL calling X on a window that is gone; the
//   watch takes those errors for the window and says it is gone, so that the
//   front end ends as when the window is closed;
// - a lost connection to the display (xkill, the server ending, a logout)
//   reaches Xlib's I/O error handler, after which no X call can be made; the
//   watch hands it to the front end, which finishes its outputs and ends the
//   process there.
// Nothing is done where the window is not an X window.
// Beside the watch, one question for the choice of a renderer: X servers
// that draw with a GPU offer direct rendering (DRI3, or DRI2 with older
// drivers); without it (Xvfb, a remote display) GL runs on the CPU.
#pragma once
#include <SDL_video.h>

// displayLost is called at most once and must not return.
void WatchX11(SDL_Window* window, void (*displayLost)());
bool WindowDestroyedFromOutside();
// True once the display is lost: nothing may call X any more.
bool DisplayLost();
bool X11WithoutDirectRendering(SDL_Window* window);
