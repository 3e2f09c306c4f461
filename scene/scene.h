// The graphics part of the intro, run once in the 320 x 200 mode.
#pragma once

// Runs until a key is pressed and takes that key out of the keyboard ring.
void RunScene();
