// make_song SCORE MODULE: compiles the song's score into the module the
// intro embeds (music/song.hsc).
#include <cstdio>
#include <fstream>

#include "tools/song/score.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_song SCORE MODULE\n");
    return 2;
  }
  std::ifstream score(argv[1]);
  if (!score) {
    std::fprintf(stderr, "make_song: cannot read '%s'\n", argv[1]);
    return 1;
  }
  std::vector<uint8_t> module;
  std::string message;
  // The module is compiled wholly in memory before the output is opened, so an error in the score
  // leaves an existing module file as it was.
  if (!CompileScore(score, module, message)) {
    std::fprintf(stderr, "make_song: %s: %s\n", argv[1], message.c_str());
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(module.data()), static_cast<std::streamsize>(module.size()));
  // A failed open or write leaves the stream in a failed state, so this one test after flushing
  // covers all three steps.
  if (!out.flush()) {
    std::fprintf(stderr, "make_song: cannot write '%s'\n", argv[2]);
    return 1;
  }
  return 0;
}
