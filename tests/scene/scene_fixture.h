// The scene's tests on a machine in the 320 x 200 mode. The band rotates
// WobbleTable in place, so each test gets back the table it started with.
#pragma once
#include <stdint.h>

#include <cstring>

#include "tables.h"
#include "tests/support/machine_fixture.h"

class SceneMachineTest : public GraphicsMachineTest {
 protected:
  void SetUp() override {
    GraphicsMachineTest::SetUp();
    std::memcpy(savedWave_, WobbleTable, sizeof savedWave_);
  }
  void TearDown() override {
    std::memcpy(WobbleTable, savedWave_, sizeof savedWave_);
    GraphicsMachineTest::TearDown();
  }

 private:
  int8_t savedWave_[WobbleTableEntries];
};
