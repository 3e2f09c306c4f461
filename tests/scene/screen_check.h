// Shared by the scene and palette-fade tests: a fresh emulated PC in the
// 320 x 200 mode, a hook at every retrace start, keys stored at chosen
// retraces, and frame comparisons that name the first differing pixel.
#pragma once
#include <gtest/gtest.h>
#include <stdint.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/machine/machine.h"
#include "vga/palette_fades.h"

constexpr int kWidth = 320, kHeight = 200, kScreenPixels = 64000;

// Calls `each` at the start of every retrace with its number counted from
// the observer's start (1 is the first retrace after it), after storing the
// keystrokes scheduled for that retrace.
class RetraceHook : public MachineObserver {
 public:
  explicit RetraceHook(std::function<void(uint32_t)> each = nullptr)
      : each_(std::move(each)), start_(TheMachine().clock.retracesBegun) {}
  void StoreKeyAt(uint32_t retrace, uint8_t character) { keys_.emplace(retrace, character); }
  void RetraceBegins(uint32_t retrace) override {
    uint32_t relative = retrace - start_;
    auto [first, last] = keys_.equal_range(relative);
    for (auto key = first; key != last; ++key) MachineStoreKeystroke(key->second, 0x39);
    if (each_) each_(relative);
  }

 private:
  std::function<void(uint32_t)> each_;
  uint32_t start_;
  std::multimap<uint32_t, uint8_t> keys_;
};

// A reset machine in mode 13h with no observer left behind.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override { SetMachineObserver(nullptr); }
  static uint8_t* Window() { return TheMachine().video.graphicsWindow; }
  static const uint8_t* Dac() { return TheMachine().dac.components; }
  static uint32_t RetracesBegun() { return TheMachine().clock.retracesBegun; }
  static uint8_t DacComponent(int entry, int c) { return Dac()[3 * entry + c]; }
};

// Rows firstRow..lastRow of the window against `expected` (a whole window
// image). On a mismatch: the first differing pixel, and the actual frame
// written as a PNG named after `what`.
::testing::AssertionResult RowsMatch(const std::vector<uint8_t>& expected, int firstRow, int lastRow, const std::string& what);
// The same over window offsets from .. to - 1, and over the whole window.
::testing::AssertionResult OffsetsMatch(const std::vector<uint8_t>& expected, int from, int to, const std::string& what);
::testing::AssertionResult WindowMatches(const std::vector<uint8_t>& expected, const std::string& what);
// Entries first..last of the DAC against a table.
::testing::AssertionResult DacMatches(const Palette& expected, int first, int last, const std::string& what);
// A palette with every component of entry i equal to f(i, component).
Palette MakePalette(const std::function<uint8_t(int, int)>& f);
// The window as it is now.
std::vector<uint8_t> WindowImage();
