// The logo's palette plan. Entry 0 and the run-time entries 1..10 stay
// black; each ramp runs from just above black to its brightest. The chrome
// has two, the sky it mirrors above its horizon and the ground below, and
// the script one of red.
#pragma once

namespace logo {

constexpr int SkyFirst = 11, SkyCount = 46;        // entries 11..56
constexpr int GroundFirst = 57, GroundCount = 46;  // entries 57..102
constexpr int RedFirst = 103, RedCount = 92;       // entries 103..194
constexpr int MaxLevel = 62;                       // brightest DAC level used

// The capitals' outline lies in each chrome ramp's darkest entries, and
// only the star glints reach its top ones.
constexpr int DarkestEntries = 6;
constexpr int GlintEntries = 2;

}  // namespace logo
