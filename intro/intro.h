// The intro's VGA test and its graphics part, in the order of their phases;
// the entry (program_main.cpp) chooses between the graphics part and the
// message by the test.
#pragma once

bool IsVgaPresent();
void RunGraphicsPart();
