# Writes the C++ source of EmbeddedSong from the committed module.
# Run as: cmake -DMODULE=song.hsc -DOUTPUT=embedded_song.cpp -P embed_song.cmake
# The array is defined without a size: a module whose length differs from
# kEmbeddedSongSize then fails to compile instead of being padded or cut.
string(REPEAT "0x..," 16 sixteen_bytes)
file(READ "${MODULE}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "${sixteen_bytes}" "\\0\n" bytes "${bytes}")
file(WRITE "${OUTPUT}" "// Generated from music/song.hsc; do not edit.\n#include \"music/embedded_song.h\"\n\nconst uint8_t EmbeddedSong[] = {\n${bytes}\n};\n")
