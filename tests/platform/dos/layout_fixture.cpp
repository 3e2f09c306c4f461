// A program whose near data leaves no room for the logo's head below
// 10000h: its link must fail.
#include <stdint.h>

extern const uint8_t LogoPicture[64778];
const uint8_t LogoPicture[64778] = {1};
uint8_t NearData[60000];

extern "C" void DosStart() {
  NearData[0] = LogoPicture[NearData[1]];
  for (;;) {
  }
}
