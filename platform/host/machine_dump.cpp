#include "platform/host/machine_dump.h"

#include <cstdio>

#include "platform/host/png_file.h"
#include "platform/host/viewer_picture.h"
#include "platform/machine/machine.h"

bool WriteMachineDump(const Machine& machine, const std::string& file) {
  if (file.size() > 4 && file.compare(file.size() - 4, 4, ".png") == 0) {
    if (InGraphicsMode(machine)) return WriteIndexedPng(file, CaptureGraphicsFrame(machine));
    return WriteRgbPng(file, RenderTextScreen(machine, true));
  }
  FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return false;
  const Video& v = machine.video;
  uint8_t cursor[2] = {static_cast<uint8_t>(v.cursorColumn + 1), static_cast<uint8_t>(v.cursorRow + 1)};
  std::fwrite(&v.mode, 1, 1, out);
  std::fwrite(machine.dac.components, 1, sizeof machine.dac.components, out);
  std::fwrite(v.graphicsWindow, 1, sizeof v.graphicsWindow, out);
  std::fwrite(v.textMemory, 1, 4000, out);
  std::fwrite(cursor, 1, 2, out);
  return std::fclose(out) == 0;
}
