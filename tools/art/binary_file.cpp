/*
 * Writes a byte vector to a file, replacing earlier contents, and reports failure by exception.
 */
#include "tools/art/binary_file.h"

#include <fstream>
#include <stdexcept>

namespace art {

void WriteBinary(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // A failed open also ends here, since it leaves the stream in a failed state.
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace art
