// The scene inside the real `intro` run headless: its timing from the mode
// switch on, and that the intro ends with the collapse's last picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scene_pictures.h"

namespace {

constexpr int kDumpBytes = 1 + 768 + 65536 + 4000 + 2;
constexpr int kPreparation = 189;  // three fades of 63 retraces

struct Dump {
  uint8_t mode;
  const uint8_t* dac;
  const uint8_t* window;
  std::vector<uint8_t> bytes;
};

std::string TempPath(const std::string& name) { return ::testing::TempDir() + "intro_scene_" + name; }

int RunIntro(const std::string& arguments) {
  return std::system((std::string(INTRO_BINARY) + " --headless --no-fm " + arguments + " > /dev/null").c_str());
}

Dump ReadDump(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  Dump dump;
  dump.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  dump.bytes.resize(kDumpBytes);
  dump.mode = dump.bytes[0];
  dump.dac = dump.bytes.data() + 1;
  dump.window = dump.bytes.data() + 1 + 768;
  return dump;
}

// Retraces of the trace's video-mode events, in order.
std::vector<std::pair<int, int>> ModeSwitches(const std::string& trace) {
  std::ifstream in(trace);
  std::vector<std::pair<int, int>> switches;
  for (std::string line; std::getline(in, line);) {
    if (line.find("\"event\":\"video_mode\"") == std::string::npos) continue;
    int retrace = std::stoi(line.substr(line.find("\"retrace\":") + 10));
    int mode = std::stoi(line.substr(line.find("\"mode\":") + 7));
    switches.emplace_back(retrace, mode);
  }
  return switches;
}

// First differing pixel of the visible rows firstRow..lastRow of the dump
// made at `retrace`, with the picture dumped beside it; "" when they match.
std::string FirstDifference(int retrace, const std::vector<uint8_t>& expected, int firstRow, int lastRow) {
  const Dump dump = ReadDump(TempPath(std::to_string(retrace) + ".bin"));
  for (int offset = firstRow * 320; offset < (lastRow + 1) * 320; ++offset)
    if (dump.window[offset] != expected[offset])
      return "x=" + std::to_string(offset % 320) + " y=" + std::to_string(offset / 320) + ": index " +
             std::to_string(dump.window[offset]) + ", expected " + std::to_string(expected[offset]) + " (actual frame in " +
             TempPath(std::to_string(retrace) + ".png") + ")";
  return "";
}

TEST(IntroScene, RunsFromTheModeSwitchToTheCollapseAndHandsBackTheTextScreen) {
  const std::string trace = TempPath("trace.json");
  ASSERT_EQ(RunIntro("--key 700 --trace " + trace), 0);
  std::vector<std::pair<int, int>> switches = ModeSwitches(trace);
  ASSERT_EQ(switches.size(), 2u);
  ASSERT_EQ(switches[0].second, 0x13);
  ASSERT_EQ(switches[1].second, 0x03);
  // The scene starts in the frame of the mode switch; the first fade's pass
  // p shows at the start of retrace start + p.
  const int start = switches[0].first;
  const int logoFull = start + 62, logoBlack = start + 125, titled = start + kPreparation, firstPass = titled + 1;
  const int lastGraphics = switches[1].first - 1;
  std::string dumps;
  for (int retrace : {logoFull, logoBlack, titled, firstPass, lastGraphics})
    for (const char* kind : {".bin", ".png"})
      dumps += " --dump " + std::to_string(retrace) + ":" + TempPath(std::to_string(retrace) + kind);
  ASSERT_EQ(RunIntro("--key 700" + dumps), 0);

  const Palette colours = SceneColours();
  std::vector<uint8_t> logo(LogoPixels(), LogoPixels() + 64000);
  Dump full = ReadDump(TempPath(std::to_string(logoFull) + ".bin"));
  EXPECT_EQ(full.mode, 0x13);
  EXPECT_EQ(std::memcmp(full.dac, colours.components, 768), 0) << "logo faded in";
  EXPECT_EQ(FirstDifference(logoFull, logo, 0, 199), "");

  Dump black = ReadDump(TempPath(std::to_string(logoBlack) + ".bin"));
  EXPECT_EQ(std::vector<uint8_t>(black.dac, black.dac + 768), std::vector<uint8_t>(768, 0)) << "logo faded out";

  std::vector<uint8_t> title = logo;
  title.resize(0x10000);
  PutTitle(title);
  Dump withTitle = ReadDump(TempPath(std::to_string(titled) + ".bin"));
  EXPECT_EQ(std::memcmp(withTitle.dac, colours.components, 768), 0) << "logo and title faded in";
  EXPECT_EQ(FirstDifference(titled, title, 0, 199), "");

  std::vector<uint8_t> pass(0x10000, 0);
  std::copy(title.begin(), title.begin() + 30 * 320, pass.begin());
  PutBandLines(pass, 34, 45, 256, 94, 1, WaveOffsets());
  EXPECT_EQ(FirstDifference(firstPass, pass, 0, 169), "") << "first pass";

  Dump last = ReadDump(TempPath(std::to_string(lastGraphics) + ".bin"));
  EXPECT_EQ(last.mode, 0x13);
  EXPECT_EQ(last.dac[3], 0) << "entry 1 faded to black";
  std::vector<uint8_t> dash(0x10000, 0);
  for (int x = 156; x <= 165; ++x) dash[100 * 320 + x] = 1;
  EXPECT_EQ(FirstDifference(lastGraphics, dash, 0, 199), "") << "the collapse's dash";
}

}  // namespace
