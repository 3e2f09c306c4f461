// Writes a generated asset exactly as the bytes are held in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace art {

void WriteBinary(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace art
