// The graphics part of the intro, run once in the 320 x 200 mode.
#pragma once

// Fades the logo in and out, brings it back with the title, then runs the
// band, pulse and scroller one pass a frame until a key is pressed; takes
// that key, flashes to white and collapses the screen to a dash.
void RunScene();
