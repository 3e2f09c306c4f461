// The scene's frame loop as far as it is built: one pass per retrace until a
// key is waiting, then the key is taken.
#include "scene/scene.h"

#include "vga/vga.h"

void RunScene() {
  do {
    WaitRetrace();
  } while (!KeyWaiting());
  ReadBufferedKey();
}
