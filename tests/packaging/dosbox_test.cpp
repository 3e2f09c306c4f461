// DOSBox as scripts/run-intro --dos opens it: the configuration the build
// writes beside INTRO.EXE, and one run of it on an X server of the test's
// own, with keys typed as a user types them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/text_screen.h"
#include "tests/support/xvfb.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const fs::path kDosFolder = DOS_OUTPUT_DIR;

struct Configuration {
  std::map<std::string, std::string> settings;  // "section.name": value
  std::vector<std::string> autoexec;
};

Configuration Parse(const std::string& text) {
  Configuration conf;
  std::istringstream lines(text);
  std::string section;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || (line[0] == '#' && section != "autoexec")) continue;
    if (line[0] == '[') {
      section = line.substr(1, line.find(']') - 1);
    } else if (section == "autoexec") {
      conf.autoexec.push_back(line);
    } else if (size_t equals = line.find('='); equals != std::string::npos) {
      conf.settings[section + "." + line.substr(0, equals)] = line.substr(equals + 1);
    }
  }
  return conf;
}

std::vector<std::string> Autoexec(const fs::path& mounted) {
  return {"@echo off", "mount c \"" + mounted.string() + "\"", "c:", "INTRO.EXE", "echo To leave DOSBox, type EXIT."};
}

TEST(DosBoxConfiguration, OpensLikeTheWindowAndStaysAtThePromptBesideBothPrograms) {
  Configuration conf = Parse(ReadBytes(kDosFolder / "dosbox.conf"));
  const std::map<std::string, std::string> expected = {
      {"sdl.windowresolution", "960x720"}, {"sdl.output", "openglnb"},
      {"render.aspect", "true"}, {"cpu.cycles", "fixed 20000"}};
  EXPECT_EQ(conf.settings, expected);
  EXPECT_EQ(conf.autoexec, Autoexec(kDosFolder));  // no `exit`: the prompt stays
  for (const char* program : {"INTRO.EXE", "BASEPTCH.EXE"}) EXPECT_TRUE(fs::exists(kDosFolder / program)) << program;
}

class DosBoxWindow : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(work_ / "c");
    display_ = xvfb_.Start("1280x1024x24", work_ / "xvfb.log");
  }

  void TearDown() override {
    if (dosbox_ > 0) StopChild(dosbox_);
  }

  // The build's configuration on a copy of its folder, with SCREEN.COM
  // beside the programs.
  void StartDosBox() {
    const auto overwrite = fs::copy_options::overwrite_existing;
    for (const char* program : {"INTRO.EXE", "BASEPTCH.EXE"})
      fs::copy_file(kDosFolder / program, work_ / "c" / program, overwrite);
    fs::copy_file(SCREEN_DUMP_COM, work_ / "c" / "SCREEN.COM", overwrite);
    std::string conf = ReadBytes(kDosFolder / "dosbox.conf");
    const std::string mount = Autoexec(kDosFolder)[1];
    ASSERT_NE(conf.find(mount), std::string::npos);
    conf.replace(conf.find(mount), mount.size(), Autoexec(work_ / "c")[1]);
    WriteBytes(work_ / "dosbox.conf", conf);
    // HOME is the test's folder: DOSBox writes its own settings file there.
    // Only X11: without a display DOSBox would draw on the terminal instead.
    dosbox_ = StartChild({DOSBOX, "-conf", (work_ / "dosbox.conf").string()},
                         {.set = {"DISPLAY=" + display_, "HOME=" + work_.path().string(), "SDL_AUDIODRIVER=dummy",
                                  "SDL_VIDEODRIVER=x11"},
                          .output = (work_ / "dosbox.log").string()});
    ASSERT_GT(dosbox_, 0);
  }

  std::string XDoTool(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "xdotool");
    fs::path output = work_ / "xdotool.txt";
    RunChild(arguments, {.set = {"DISPLAY=" + display_}, .output = output.string()});
    return ReadBytes(output);
  }

  // DOSBox's window and its size, "WIDTHxHEIGHT"; empty while there is none.
  std::string WindowSize() {
    std::istringstream lines(XDoTool({"search", "--class", "dosbox", "getwindowgeometry", "--shell"}));
    std::map<std::string, std::string> values;
    for (std::string line; std::getline(lines, line);)
      if (size_t equals = line.find('='); equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
    window_ = values["WINDOW"];
    return values.count("WIDTH") ? values["WIDTH"] + "x" + values["HEIGHT"] : "";
  }

  // Polls the window's size until `done` holds or the time has passed.
  template <typename Done>
  std::string WaitForSize(Done done, std::chrono::seconds wait = 30s) {
    std::string size;
    for (auto limit = std::chrono::steady_clock::now() + wait; std::chrono::steady_clock::now() < limit;) {
      if (done(size = WindowSize())) break;
      std::this_thread::sleep_for(100ms);
    }
    return size;
  }

  void Type(const std::vector<std::string>& keys) {
    std::vector<std::string> arguments = {"mousemove", "--window", window_, "10", "10", "key"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    XDoTool(arguments);
  }

  // Row 1 to 25 of SCREEN.BIN, trailing blanks cut.
  std::vector<std::string> ScreenRows() {
    fs::path file = work_ / "c" / "SCREEN.BIN";
    for (auto limit = std::chrono::steady_clock::now() + 30s;
         std::chrono::steady_clock::now() < limit && !(fs::exists(file) && fs::file_size(file) == 4000);)
      std::this_thread::sleep_for(100ms);
    std::string cells = ReadBytes(file);
    std::vector<std::string> rows;
    for (int row = 1; cells.size() == 4000 && row <= 25; ++row)
      rows.push_back(TextRow(reinterpret_cast<const uint8_t*>(cells.data()), row));
    return rows;
  }

  TempFolder work_;
  Xvfb xvfb_;  // after the folder its log is in: stopped before the folder goes
  pid_t dosbox_ = -1;
  std::string display_, window_;
};

// The intro's 320x200 picture fills the 960x720 window at 4:3. After the
// intro the text screen is back (DOSBox 0.74 shows text modes without the
// aspect correction, 960x600), the line on leaving is under the intro's
// start, and the prompt takes a command; EXIT ends DOSBox.
TEST_F(DosBoxWindow, ShowsTheIntroAt4To3ThenThePromptWhichExitLeaves) {
  StartDosBox();
  std::string size = WaitForSize([](const std::string& size) { return size == "960x720"; });
  ASSERT_EQ(size, "960x720") << ReadBytes(work_ / "dosbox.log");
  // On a busy machine a key can reach DOSBox before its window takes input:
  // pressed again while the intro still plays. One that lands at the prompt
  // only puts a blank before the command.
  std::string atPrompt;
  for (int press = 0; press < 3 && (atPrompt.empty() || atPrompt == "960x720"); ++press) {
    Type({"space"});
    atPrompt = WaitForSize([](const std::string& size) { return size != "960x720"; }, 15s);
  }
  EXPECT_EQ(atPrompt.substr(0, 4), "960x") << atPrompt;
  Type({"S", "C", "R", "E", "E", "N", "Return"});
  std::vector<std::string> rows = ScreenRows();
  ASSERT_EQ(rows.size(), 25u) << "no SCREEN.BIN: the prompt did not take the command";
  size_t leaving = std::find(rows.begin(), rows.end(), "To leave DOSBox, type EXIT.") - rows.begin();
  ASSERT_LT(leaving + 1, rows.size()) << testing::PrintToString(rows);
  const std::string prompt = "C:\\>", typed = rows[leaving + 1];
  EXPECT_EQ(typed.substr(0, prompt.size()), prompt) << typed;
  EXPECT_EQ(typed.substr(typed.find_first_not_of(' ', prompt.size())), "SCREEN") << typed;
  Type({"e", "x", "i", "t", "Return"});
  EXPECT_EQ(WaitForChild(dosbox_, 10s), std::optional<int>(0));
  dosbox_ = -1;
}

}  // namespace
