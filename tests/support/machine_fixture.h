// A fresh emulated PC for each test, with keystrokes that arrive at given
// retraces, and helpers to look at what the viewer would see.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/machine/machine.h"

class ScriptedObserver : public MachineObserver {
 public:
  struct Key {
    uint32_t retrace;
    uint8_t character, scan;
  };
  std::vector<Key> keys;
  std::function<void(uint32_t)> onRetrace;

  void RetraceBegins(uint32_t retrace) override {
    if (onRetrace) onRetrace(retrace);
    for (const Key& key : keys)
      if (key.retrace == retrace) MachineStoreKeystroke(key.character, key.scan);
  }
};

class MachineTest : public ::testing::Test {
 protected:
  void PowerOn(const MachineConfig& config = MachineConfig{}) {
    SetMachineObserver(&observer);
    ResetMachine(config);
  }
  void SetUp() override { PowerOn(); }
  void TearDown() override { SetMachineObserver(nullptr); }

  Machine& machine() { return TheMachine(); }
  uint64_t NowUs() { return TheMachine().clock.now / 1000; }
  uint8_t Pixel(int x, int y) { return TheMachine().video.graphicsWindow[y * 320 + x]; }
  const uint8_t* DacEntry(int i) { return &TheMachine().dac.components[i * 3]; }
  uint8_t TextChar(int column, int row) { return TheMachine().video.textMemory[((row - 1) * 80 + column - 1) * 2]; }
  uint8_t TextAttr(int column, int row) { return TheMachine().video.textMemory[((row - 1) * 80 + column - 1) * 2 + 1]; }

  ScriptedObserver observer;
};
