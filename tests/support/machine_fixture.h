// A fresh emulated PC for each test, with an observer in place of the front
// end, and helpers to look at what the viewer would see.
#pragma once
#include <gtest/gtest.h>
#include <stdint.h>

#include <functional>
#include <vector>

#include "platform/machine/machine.h"
#include "tests/support/text_screen.h"

// Stores scripted keystrokes at the start of chosen retraces, then calls the
// hook; retraces count from Start() (1 is the first retrace after it). Every
// trace event is kept.
class ScriptedObserver : public MachineObserver {
 public:
  static constexpr uint8_t kSpaceScan = 0x39;
  void Start() { start_ = TheMachine().clock.retracesBegun; }
  void StoreKeyAt(uint32_t retrace, uint8_t character, uint8_t scan = kSpaceScan) {
    keys_.push_back({retrace, character, scan});
  }
  void RetraceBegins(uint32_t retrace) override;
  void Trace(const TraceEvent& event) override { events.push_back(event); }

  std::function<void(uint32_t)> onRetrace;
  std::vector<TraceEvent> events;

 private:
  struct Key {
    uint32_t retrace;
    uint8_t character, scan;
  };
  uint32_t start_ = 0;
  std::vector<Key> keys_;
};

// Each test starts on a machine just powered on with `observer` attached.
template <class Observer>
class MachineFixture : public ::testing::Test {
 protected:
  void SetUp() override { PowerOn(); }
  void TearDown() override { SetMachineObserver(nullptr); }
  // A fresh machine and observer; retraces count from power-on.
  void PowerOn(const MachineConfig& config = MachineConfig{}) {
    observer = Observer{};
    SetMachineObserver(&observer);
    ResetMachine(config);
    observer.Start();
  }
  // Runs `part` with `each` called at the start of every retrace, counted
  // from this call (and the scripted keys with it); returns the retraces it took.
  uint32_t RunWatched(const std::function<void()>& part, std::function<void(uint32_t)> each) {
    observer.Start();
    observer.onRetrace = std::move(each);
    const uint32_t start = RetracesBegun();
    part();
    observer.onRetrace = nullptr;
    return RetracesBegun() - start;
  }

  static Machine& machine() { return TheMachine(); }
  static uint32_t RetracesBegun() { return TheMachine().clock.retracesBegun; }
  static uint8_t* Window() { return TheMachine().video.graphicsWindow; }
  static uint8_t Pixel(int x, int y) { return Window()[y * 320 + x]; }
  static const uint8_t* Dac() { return TheMachine().dac.components; }
  static const uint8_t* DacEntry(int i) { return Dac() + 3 * i; }
  static uint8_t TextChar(int column, int row) { return TheMachine().video.textMemory[TextCellOffset(column, row)]; }
  static uint8_t TextAttr(int column, int row) {
    return TheMachine().video.textMemory[TextCellOffset(column, row) + 1];
  }

  Observer observer;
};

using MachineTest = MachineFixture<ScriptedObserver>;

// The same in the 320 x 200 mode with 256 colours.
class GraphicsMachineTest : public MachineTest {
 protected:
  void SetUp() override;
};
