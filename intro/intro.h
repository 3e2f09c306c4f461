// The entry of `intro` and the order of its phases.
#pragma once

bool IsVgaPresent();
void RunGraphicsPart();
