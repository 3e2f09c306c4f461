# Writes a C++ source defining one byte array per asset file.
# Run as: cmake -DOUTPUT=file.cpp -DASSETS="Name=path;Name=path" -P embed_assets.cmake
# The arrays are defined without a size (assets.h, included first, gives
# them external linkage) so that a file whose length differs from the
# declaration there fails to compile instead of being padded.
set(source "// Generated from the files in scene/assets; do not edit.\n#include \"assets.h\"\n")
string(REPEAT "0x..," 16 sixteen_bytes)
foreach(asset IN LISTS ASSETS)
  string(REPLACE "=" ";" parts "${asset}")
  list(GET parts 0 name)
  list(GET parts 1 path)
  file(READ "${path}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "${sixteen_bytes}" "\\0\n" bytes "${bytes}")
  string(APPEND source "\nconst uint8_t ${name}[] = {\n${bytes}\n};\n")
endforeach()
file(WRITE "${OUTPUT}" "${source}")
