// The palette fades, checked on the DAC at the start of every retrace.
#include "vga/palette_fades.h"

#include <algorithm>

#include "tests/support/frame_check.h"
#include "tests/support/machine_fixture.h"
#include "vga/vga.h"

namespace {

constexpr uint8_t kOutside = 33;  // what entries outside a fade's range hold throughout

struct Range {
  int first, last;
};
// Middle, whole table, up to entry 255, one entry, empty.
const Range kRanges[] = {{10, 12}, {0, 255}, {250, 255}, {7, 7}, {5, 4}};

// Both ends count, so {7, 7} holds one entry and {5, 4} none.
bool InRange(const Range& range, int i) { return i >= range.first && i <= range.last; }

// The fade tests expect one retrace more than this. Entry 7 of kTarget holds 35, 58 and 17, so the
// range {7, 7} gives 58 and its fades take 59 retraces. The empty range gives 0, hence a single
// retrace.
int LargestIn(const Palette& palette, const Range& range) {
  int largest = 0;
  for (int i = range.first; i <= range.last; ++i)
    for (int c = 0; c < 3; ++c) largest = std::max<int>(largest, palette.components[3 * i + c]);
  return largest;
}

// A table with components 0 to 63 spread over the entries.
const Palette kTarget = MakePalette([](int i, int c) { return uint8_t((5 * i + 23 * c) % 64); });

class PaletteFadeTest : public GraphicsMachineTest {
 protected:
  // The DAC at the start of each retrace while `fade` runs, started at the
  // start of a frame.
  std::vector<Palette> DacPerRetrace(const std::function<void()>& fade) {
    // Starting right after a retrace gives the first pass a whole frame to reach the DAC before
    // the first sample is taken.
    WaitRetrace();
    std::vector<Palette> seen;
    // The hook adds one table a retrace, so the length of `seen` is also the time the fade took,
    // which the tests check.
    RunWatched(fade, [&](uint32_t) {
      Palette now;
      // 256 entries of three components. The DAC goes on changing, so each sample needs its own
      // copy.
      std::copy_n(Dac(), 768, now.components);
      seen.push_back(now);
    });
    return seen;
  }
  // This goes through SetDacRange too, so the other tests lean on the whole-table write that the
  // first test checks.
  void FillDac(uint8_t value) { SetDacRange(0, 255, MakePalette([=](int, int) { return value; })); }
};

TEST_F(PaletteFadeTest, SetDacRangeWritesOnlyItsEntries) {
  for (const Range& range : kRanges) {
    // Refilled for each range, so that entries left by the range before cannot pass for ones
    // written now.
    FillDac(kOutside);
    SetDacRange(uint8_t(range.first), uint8_t(range.last), kTarget);
    Palette expected = MakePalette([&](int i, int c) { return InRange(range, i) ? kTarget.components[3 * i + c] : kOutside; });
    EXPECT_TRUE(DacMatches(expected, 0, 255, "range " + std::to_string(range.first) + ".." + std::to_string(range.last)));
  }
}

// After pass p a component shows the smaller of its target and p: 58 goes 1, 2, up to 58 and holds
// there. The range held 33 beforehand, so the first sample also shows that the fade starts from
// black and not from what the DAC had.
TEST_F(PaletteFadeTest, FadeInRisesFromBlackOneStepARetraceForLargestPlusOneRetraces) {
  for (const Range& range : kRanges) {
    SCOPED_TRACE("range " + std::to_string(range.first) + ".." + std::to_string(range.last));
    FillDac(kOutside);
    std::vector<Palette> seen = DacPerRetrace([&] { FadeRangeIn(uint8_t(range.first), uint8_t(range.last), kTarget); });
    const int largest = LargestIn(kTarget, range);
    // An ASSERT, because the loop below indexes `seen` up to this length.
    ASSERT_EQ(seen.size(), size_t(largest + 1));
    for (int pass = 1; pass <= largest + 1; ++pass) {
      Palette expected = MakePalette([&](int i, int c) {
        return InRange(range, i) ? std::min<uint8_t>(kTarget.components[3 * i + c], uint8_t(pass)) : kOutside;
      });
      for (int k = 0; k < 768; ++k)
        ASSERT_EQ(seen[pass - 1].components[k], expected.components[k]) << "after pass " << pass << ", entry " << k / 3;
    }
  }
}

// The first sample is already one level down: a component of 58 shows 57 after pass 1, reaches 0
// after pass 58 and stays there. The full table is therefore not expected in any sample.
TEST_F(PaletteFadeTest, FadeOutLowersFromTheFirstPassForLargestPlusOneRetraces) {
  for (const Range& range : kRanges) {
    SCOPED_TRACE("range " + std::to_string(range.first) + ".." + std::to_string(range.last));
    FillDac(kOutside);
    const Palette before = kTarget;
    std::vector<Palette> seen = DacPerRetrace([&] { FadeRangeOut(uint8_t(range.first), uint8_t(range.last), kTarget); });
    const int largest = LargestIn(kTarget, range);
    ASSERT_EQ(seen.size(), size_t(largest + 1));
    for (int pass = 1; pass <= largest + 1; ++pass) {
      Palette expected = MakePalette([&](int i, int c) {
        // The subtraction is done in int, so a component smaller than `pass` goes negative and is
        // clamped to 0 before the cast; in uint8_t it would wrap.
        return InRange(range, i) ? uint8_t(std::max(kTarget.components[3 * i + c] - pass, 0)) : kOutside;
      });
      for (int k = 0; k < 768; ++k)
        ASSERT_EQ(seen[pass - 1].components[k], expected.components[k]) << "after pass " << pass << ", entry " << k / 3;
    }
    EXPECT_TRUE(std::equal(before.components, before.components + 768, kTarget.components)) << "source changed";
  }
}

// Working table below, at and above the reference in turn along the entries.
const Palette kReference = MakePalette([](int, int) { return uint8_t(30); });
// Any entry has 0, 30 and 63 among its three components, in rotating order, so even the one-entry
// range meets all three cases.
const Palette kWorking = MakePalette([](int i, int c) { return uint8_t((i + c) % 3 == 0 ? 0 : (i + c) % 3 == 1 ? 30 : 63); });

// A step changes each working component in the range by at most one, and
// shows the whole working table's range on the DAC at once.
struct Step {
  const char* name;
  // One signature for both steps, so a single loop can test them; the step down has no reference
  // table to pass.
  void (*run)(const Range& range, Palette& working);
  uint8_t (*stepped)(uint8_t working);  // a component in the range afterwards
};
// Components 0, 30 and 63 become 1, 30 and 63 on the way up, and 0, 29 and 62 on the way down.
const Step kSteps[] = {
    {"up: only components below the reference rise",
     [](const Range& range, Palette& working) {
       StepRangeUp(uint8_t(range.first), uint8_t(range.last), kReference, working);
     },
     [](uint8_t w) { return w < 30 ? uint8_t(w + 1) : w; }},
    {"down: every component above zero falls",
     [](const Range& range, Palette& working) { StepRangeDown(uint8_t(range.first), uint8_t(range.last), working); },
     [](uint8_t w) { return w > 0 ? uint8_t(w - 1) : w; }},
};

TEST_F(PaletteFadeTest, StepsMoveTheComponentsInTheirRangeOneLevelWithoutAWait) {
  for (const Step& step : kSteps)
    for (const Range& range : kRanges) {
      SCOPED_TRACE(std::string("step ") + step.name + ", range " + std::to_string(range.first) + ".." +
                   std::to_string(range.last));
      FillDac(kOutside);
      Palette working = kWorking;
      // Read after FillDac, since DAC writes take machine time and could themselves run into a
      // retrace.
      const uint32_t retraces = RetracesBegun();
      step.run(range, working);
      EXPECT_EQ(RetracesBegun(), retraces) << "no wait";
      Palette stepped = MakePalette([&](int i, int c) {
        uint8_t w = kWorking.components[3 * i + c];
        return InRange(range, i) ? step.stepped(w) : w;
      });
      EXPECT_TRUE(std::equal(working.components, working.components + 768, stepped.components));
      // Outside the range the two expectations part: the working table keeps its own values, while
      // the DAC keeps kOutside because those entries are not written.
      Palette shown =
          MakePalette([&](int i, int c) { return InRange(range, i) ? stepped.components[3 * i + c] : kOutside; });
      EXPECT_TRUE(DacMatches(shown, 0, 255, "after the step"));
    }
}

// Both end tables are shown, so t runs from 0 to 32 and makes 33 steps. The division rounds down:
// step 1 shows 1, step 16 shows 31 and step 32 the full 63.
TEST_F(PaletteFadeTest, CrossFadeShowsThirtyThreeLinearSteps) {
  const Palette black = MakePalette([](int, int) { return uint8_t(0); });
  const Palette white = MakePalette([](int, int) { return uint8_t(63); });
  std::vector<Palette> seen = DacPerRetrace([&] { CrossFade(black, white, 1); });
  ASSERT_EQ(seen.size(), 33u);
  for (int t = 0; t <= 32; ++t)
    for (int k = 0; k < 768; ++k) ASSERT_EQ(seen[t].components[k], 63 * t / 32) << "step " << t << ", component " << k;
}

// Waits of 256 and more hold each step that long too: the count is 16-bit.
TEST_F(PaletteFadeTest, CrossFadeMixesEachComponentAndHoldsEachStepForItsWaits) {
  const Palette from = kTarget;
  const Palette to = MakePalette([](int i, int c) { return uint8_t(63 - (3 * i + 7 * c) % 64); });
  // A count cut to 8 bits would turn 256 into 0 and 300 into 44, and the length check below would
  // fail.
  for (uint16_t waits : {0, 1, 3, 256, 300}) {
    SCOPED_TRACE("waits " + std::to_string(waits));
    std::vector<Palette> seen = DacPerRetrace([&] { CrossFade(from, to, waits); });
    if (waits == 0) {
      // Only the time of the DAC writes passes: a few frames for all 33 tables.
      EXPECT_LT(seen.size(), 33u);
      EXPECT_TRUE(DacMatches(to, 0, 255, "at the end"));
      continue;
    }
    ASSERT_EQ(seen.size(), size_t(33 * waits));
    for (int t = 0; t <= 32; ++t) {
      const Palette step = MakePalette([&](int i, int c) {
        const int k = 3 * i + c;
        // The weights add up to 32 and the sum is divided once, rounding down. Component 0 of
        // entry 10 goes from 50 to 33, and at step 16 it is 1328 / 32, which gives 41.
        return uint8_t((from.components[k] * (32 - t) + to.components[k] * t) / 32);
      });
      // With 3 waits, step 2 fills samples 6 to 8, which are retraces 7 to 9.
      for (size_t n = size_t(t) * waits; n < size_t(t + 1) * waits; ++n)
        ASSERT_TRUE(std::equal(step.components, step.components + 768, seen[n].components))
            << "step " << t << " at retrace " << n + 1;
    }
    // At t = 32 the weight of `from` is 0, so the last step is exactly `to`, and it must still be
    // there once the fade has returned.
    EXPECT_TRUE(DacMatches(to, 0, 255, "at the end"));
  }
}

}  // namespace
