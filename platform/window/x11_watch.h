// A window that another program destroys (a window manager's kill, or
// `xdotool windowclose`) leaves SDL calling X on a window that is gone, and
// Xlib's default answer to that error ends the process with a raw message.
// The watch takes those errors for the window instead and says it is gone,
// so that the front end ends as when the window is closed. Nothing is done
// where the window is not an X window.
#pragma once
#include <SDL_video.h>

void WatchForDestruction(SDL_Window* window);
bool WindowDestroyedFromOutside();
