/*
 * Saves the machine's state to a file and reads the raw form back. WriteMachineDump goes by the
 * extension: .png gets the rendered picture, any other name the raw bytes. WriteBinaryDump and
 * ParseMachineDump must agree on the order and sizes of the fields, as the raw form has no header
 * or version.
 */
#include "platform/host/machine_dump.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/host/output_failures.h"
#include "platform/host/png_file.h"
#include "platform/host/viewer_picture.h"
#include "platform/machine/machine.h"

namespace {

bool WriteBinaryDump(const Machine& machine, FILE* out) {
  const Video& v = machine.video;
  // The machine counts the cursor from 0 and the file from 1.
  uint8_t cursor[2] = {static_cast<uint8_t>(v.cursorColumn + 1), static_cast<uint8_t>(v.cursorRow + 1)};
  return std::fwrite(&v.mode, 1, 1, out) == 1 &&
         std::fwrite(machine.dac.components, sizeof machine.dac.components, 1, out) == 1 &&
         std::fwrite(v.graphicsWindow, sizeof v.graphicsWindow, 1, out) == 1 &&
         std::fwrite(v.textMemory, kTextScreenBytes, 1, out) == 1 && std::fwrite(cursor, 2, 1, out) == 1;
}

bool WriteViewerPng(const Machine& machine, const std::string& file) {
  if (InGraphicsMode(machine)) return WriteIndexedPng(file, CaptureGraphicsFrame(machine));
  return WriteRgbPng(file, RenderTextScreen(machine, true));
}

}  // namespace

bool WriteMachineDump(const Machine& machine, const std::string& file, std::string& reason) {
  // Cleared so that an error left by an earlier call is not given as the reason.
  errno = 0;
  bool written;
  if (file.size() > 4 && file.compare(file.size() - 4, 4, ".png") == 0) {
    written = WriteViewerPng(machine, file);
  } else {
    FILE* out = std::fopen(file.c_str(), "wb");
    written = out && WriteBinaryDump(machine, out);
    // Buffered bytes may fail to reach the disk only at the close, so its result counts too. It
    // comes first in the condition so that the file is closed even after a failed write.
    if (out) written = std::fclose(out) == 0 && written;
  }
  if (!written) reason = ErrorText(errno);
  return written;
}

bool ParseMachineDump(const std::string& bytes, MachineDump& dump) {
  constexpr size_t kDac = 768, kWindow = 65536, kText = kTextScreenBytes;
  // 1 + 768 + 65536 + 4000 + 2 = 70307 bytes; the exact match keeps every read below in range.
  if (bytes.size() != 1 + kDac + kWindow + kText + 2) return false;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data());
  dump.mode = *p++;
  dump.dac.assign(p, p + kDac);
  dump.window.assign(p + kDac, p + kDac + kWindow);
  dump.text.assign(p + kDac + kWindow, p + kDac + kWindow + kText);
  dump.cursorColumn = bytes[bytes.size() - 2];
  dump.cursorRow = bytes[bytes.size() - 1];
  return true;
}

bool ReadMachineDump(const std::string& file, MachineDump& dump) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  return ParseMachineDump(std::string(std::istreambuf_iterator<char>(in), {}), dump);
}
