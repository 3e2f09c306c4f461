#include "platform/terminal/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/api/exit_codes.h"
#include "platform/posix/end_request.h"
#include "platform/posix/errno_table.h"
#include "platform/terminal/end_signals.h"

namespace {

constexpr int kInput = 0;
constexpr int kOutput = 1;
constexpr int kErrorOutput = 2;
constexpr int kNoAttribute = -1;
constexpr uint8_t kCtrlC = 0x03;
constexpr uint8_t kEscape = 0x1B;
constexpr uint8_t kExtendedKey = 0;
constexpr uint8_t kNoCharacter = 0;
// A key's escape sequence arrives in one burst; a lone Escape is followed by
// nothing for longer than this.
constexpr int kSequenceGapMs = 100;
constexpr char kResetColours[] = "\x1b[0m";

// DOS colour numbers (blue before red) in ANSI's order (red before blue).
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool gColours = false;
bool gKeyboardIsTerminal = false;
bool gOutputFailed = false;
int gEmittedAttribute = kNoAttribute;
termios gUserMode;
volatile sig_atomic_t gRawMode = 0;
volatile sig_atomic_t gBreakPending = 0;

void NoteBreak(int) { gBreakPending = 1; }

void WatchBreak() {
  struct sigaction action = {};
  action.sa_handler = NoteBreak;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);  // no SA_RESTART: a wait for the key sees the break
}

// The program's own opens must not land on standard input and be read as keys.
void KeepInputOpen() {
  if (fcntl(kInput, F_GETFD) < 0) open("/dev/null", O_RDONLY);
}

bool ColoursWanted() {
  const char* noColour = std::getenv("NO_COLOR");
  return isatty(kOutput) && (noColour == nullptr || *noColour == '\0');
}

// The text runtime starts on background 0, standing for the background under
// the cursor, which DOS would keep. A terminal cannot tell its own, so 0 goes
// out as the terminal's default background, and the user's shows.
size_t ColourSequence(uint8_t attribute, char* sequence, size_t room) {
  uint8_t foreground = attribute & 0x0F, background = (attribute >> 4) & 0x07;
  int foregroundCode = (foreground < 8 ? 30 : 90) + kAnsiColour[foreground & 0x07];
  int backgroundCode = background == 0 ? 49 : 40 + kAnsiColour[background];
  int written = std::snprintf(sequence, room, "\x1b[%d;%dm", foregroundCode, backgroundCode);
  return static_cast<size_t>(written);
}

void EnterRawMode() {
  termios raw = gUserMode;
  raw.c_lflag &= ~(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_iflag &= ~(ICRNL | IXON);  // Enter reads as 0Dh and Ctrl-S as a key, as on DOS
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  gRawMode = 1;
  tcsetattr(kInput, TCSANOW, &raw);
}

void LeaveRawMode() {
  if (!gRawMode) return;
  tcsetattr(kInput, TCSANOW, &gUserMode);
  gRawMode = 0;
}

// The next byte, or -1 at the end of input, on an error or when a break or a
// request to end stops the wait.
int WaitForByte() {
  uint8_t byte;
  for (;;) {
    ssize_t got = read(kInput, &byte, 1);
    if (got == 1) return byte;
    if (got < 0 && errno == EINTR && !gBreakPending && RequestedEndSignal() == 0) continue;
    return -1;
  }
}

int ByteSoon() {
  pollfd input = {kInput, POLLIN, 0};
  if (poll(&input, 1, kSequenceGapMs) <= 0) return -1;
  return WaitForByte();
}

bool IsParameterOrIntermediate(int byte) { return byte >= 0x20 && byte <= 0x3F; }

// The rest of ESC [ or ESC O: parameter and intermediate bytes up to the final
// byte. The Linux console sends F1 to F5 as ESC [ [ and one letter.
void SkipSequenceBody() {
  int byte = ByteSoon();
  if (byte == '[') byte = ByteSoon();
  while (IsParameterOrIntermediate(byte)) byte = ByteSoon();
}

// After Escape: a function or cursor key's sequence, or Alt with a key (an
// extended key on DOS as well), is taken whole so none of it reaches the shell.
uint8_t KeyAfterEscape() {
  int next = ByteSoon();
  if (next < 0) return kEscape;
  if (next == '[' || next == 'O') SkipSequenceBody();
  return kExtendedKey;
}

// How many bytes follow a UTF-8 lead byte: 1 to 3, or 0 for any other byte.
int Utf8Continuations(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 1;
  if (lead >= 0xE0 && lead <= 0xEF) return 2;
  if (lead >= 0xF0 && lead <= 0xF4) return 3;
  return 0;
}

// A character of several bytes (UTF-8, such as "é") is taken whole, so that
// none of it reaches the shell. It reads as a key without a character code.
uint8_t KeyAfterUtf8Lead(uint8_t lead) {
  for (int left = Utf8Continuations(lead); left > 0; --left) {
    int next = ByteSoon();
    if (next < 0 || (next & 0xC0) != 0x80) break;
  }
  return kNoCharacter;
}

uint8_t ReadTerminalKey() {
  EnterRawMode();
  int byte = WaitForByte();
  uint8_t key = byte < 0 ? 0 : static_cast<uint8_t>(byte);
  if (key == kCtrlC) gBreakPending = 1;
  if (key == kEscape) key = KeyAfterEscape();
  if (Utf8Continuations(key) > 0) key = KeyAfterUtf8Lead(key);
  LeaveRawMode();
  return key;
}

uint16_t WriteOutput(const char* bytes, size_t count) {
  size_t done = 0;
  while (done < count) {
    ssize_t put = write(kOutput, bytes + done, count - done);
    if (put < 0 && errno == EINTR) {
      TakeEndRequest();  // a terminal held by flow control must not keep the program
      continue;
    }
    if (put < 0 && IsOutOfRoom(errno)) return kDiskWriteError;
    if (put < 0) return DosErrorFor(errno, Transfer::Writing);
    if (put == 0) return kDiskWriteError;
    done += static_cast<size_t>(put);
  }
  return 0;
}

uint8_t ReadRedirectedKey() {
  int byte = WaitForByte();
  return byte < 0 ? 0 : static_cast<uint8_t>(byte);
}

}  // namespace

void TerminalStart() {
  KeepInputOpen();
  gColours = ColoursWanted();
  gKeyboardIsTerminal = tcgetattr(kInput, &gUserMode) == 0;
  // A reader that went away is a write error, and a file that reached the
  // size limit a short write (a full disk to the program), not the end.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  WatchBreak();
  WatchEndSignals();
}

uint16_t TerminalWriteBytes(const char* bytes, size_t count) {
  uint16_t result = WriteOutput(bytes, count);
  if (result != 0) gOutputFailed = true;
  return result;
}

bool TerminalOutputFailed() { return gOutputFailed; }

void TerminalWriteErrorLine(const char* text) {
  [[maybe_unused]] ssize_t ignored = write(kErrorOutput, text, std::strlen(text));
  ignored = write(kErrorOutput, "\n", 1);
}

// The colour sequence and the character go out in one write.
uint16_t TerminalWriteCharacter(uint8_t character, uint8_t attribute) {
  char bytes[16];
  size_t count = 0;
  if (gColours && attribute != gEmittedAttribute) {
    count = ColourSequence(attribute, bytes, sizeof bytes);
    gEmittedAttribute = attribute;
  }
  bytes[count++] = static_cast<char>(character);
  return TerminalWriteBytes(bytes, count);
}

uint16_t TerminalWriteLineEnd() { return TerminalWriteBytes("\n", 1); }

uint8_t TerminalReadKey() { return gKeyboardIsTerminal ? ReadTerminalKey() : ReadRedirectedKey(); }

bool TerminalTakeBreak() {
  if (!gBreakPending) return false;
  gBreakPending = 0;
  return true;
}

void TerminalDropTypeAhead() {
  if (gKeyboardIsTerminal) tcflush(kInput, TCIFLUSH);
}

// One plain write for the reset: this runs inside signal handlers too.
void TerminalFinish() {
  if (gEmittedAttribute != kNoAttribute) {
    gEmittedAttribute = kNoAttribute;
    [[maybe_unused]] ssize_t ignored = write(kOutput, kResetColours, sizeof kResetColours - 1);
  }
  LeaveRawMode();
}
