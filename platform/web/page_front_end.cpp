// The web page's front end: the program runs on the emulated PC in the
// browser, its monitor on a canvas, its FM card in an AudioWorklet, the
// browser's keys as the PC's. In the web build it stands where the window
// is on the host (RunWindow): the page is the program's window. The machine
// hands each retrace's picture to the page and waits there (page_library.js)
// until the page wants the next one, which is when the sound made so far is
// about to be heard; the audio is the clock.
#include <string>
#include <vector>

#include "platform/host/front_ends.h"
#include "platform/host/one_line.h"
#include "platform/host/pc_keyboard.h"
#include "platform/host/session.h"
#include "platform/host/viewer_picture.h"

extern "C" {
// page_library.js: the page's side of each call.
void page_retrace(uint32_t retrace, double timeNs, const uint8_t* rgba, int width, int height);
void page_sound(const int16_t* frames, size_t count);
int page_next_input();
void page_ended(uint8_t exitCode, const uint8_t* blinkOn, const uint8_t* blinkOff, int width, int height);
}

namespace {

// What page_next_input returns: kind << 16 | USB usage << 8 | PcModifier bits.
enum InputKind { kNoInput = 0, kKey = 1, kAnyKey = 2 };

// The picture as the canvas takes it: 8-bit red, green, blue and alpha.
struct RgbaPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
};

void ToRgba(const ViewerPicture& picture, RgbaPicture& out) {
  out.width = PictureWidth(picture);
  out.height = PictureHeight(picture);
  size_t count = static_cast<size_t>(out.width) * out.height;
  out.pixels.resize(count * 4);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* rgb = PictureColour(picture, i);
    uint8_t* rgba = &out.pixels[i * 4];
    rgba[0] = rgb[0];
    rgba[1] = rgb[1];
    rgba[2] = rgb[2];
    rgba[3] = 0xFF;
  }
}

class PageSession : public Session {
 public:
  using Session::Session;

  void RetraceBegins(uint32_t retrace) override {
    const Machine& m = TheMachine();
    ToRgba(TakeViewerPicture(m, BlinkOnAt(retrace)), picture_);
    page_retrace(retrace, static_cast<double>(m.clock.now), picture_.pixels.data(), picture_.width,
                 picture_.height);
    TakeInput();
    Session::RetraceBegins(retrace);
  }

  void FmSamples(const int16_t* frames, size_t count) override {
    Session::FmSamples(frames, count);
    page_sound(frames, count);
  }

  // The sound is the page's clock, heard or muted.
  bool WantsFmSamples() const override { return true; }

  // The restored text screen in both phases of the cursor's blink, for the
  // page to go on showing after the machine has stopped.
  [[noreturn]] void ProgramEnds(uint8_t exitCode) override {
    const Machine& m = TheMachine();
    RgbaPicture off;
    ToRgba(TakeViewerPicture(m, true), picture_);
    ToRgba(TakeViewerPicture(m, false), off);
    page_ended(exitCode, picture_.pixels.data(), off.pixels.data(), off.width, off.height);
    Session::ProgramEnds(exitCode);
  }

 private:
  // The keys and taps that came while the machine waited, in order.
  static void TakeInput() {
    for (int input; (input = page_next_input()) != kNoInput;) {
      if (input >> 16 == kAnyKey) PressPcKey(PcKeyPressFor(UsbKey::Space, 0));
      else PressPcKey(PcKeyPressFor(static_cast<UsbKey>(input >> 8 & 0xFF), static_cast<uint8_t>(input & 0xFF)));
    }
  }

  RgbaPicture picture_;
};

}  // namespace

int RunWindow(const IntroOptions& options) {
  // Static: the program's exit ends the run from within RunProgramOnMachine.
  static PageSession session(options);
  std::string message;
  if (!session.Open(message)) {
    Say("%s", OneLine(message).c_str());
    return 2;
  }
  RunProgramOnMachine(options, session);
}
