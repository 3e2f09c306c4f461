#include "platform/terminal/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/api/runtime.h"
#include "platform/files/host_errors.h"

namespace {

constexpr int kInput = 0;
constexpr int kOutput = 1;
constexpr int kNoAttribute = -1;
constexpr uint8_t kCtrlC = 0x03;
constexpr uint8_t kEscape = 0x1B;
constexpr uint8_t kExtendedKey = 0;
// A key's escape sequence arrives in one burst; a lone Escape is followed by
// nothing for longer than this.
constexpr int kSequenceGapMs = 100;
constexpr char kResetColours[] = "\x1b[0m";

// DOS colour numbers (blue before red) in ANSI's order (red before blue).
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool gColours = false;
bool gKeyboardIsTerminal = false;
int gEmittedAttribute = kNoAttribute;
termios gUserMode;
volatile sig_atomic_t gRawMode = 0;
volatile sig_atomic_t gBreakPending = 0;

void NoteBreak(int) { gBreakPending = 1; }

void EndOnSignal(int signal) {
  TerminalFinish();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void Install(int signal, void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);  // no SA_RESTART: a wait for the key sees the break
}

// The program's own opens must not land on standard input and be read as keys.
void KeepInputOpen() {
  if (fcntl(kInput, F_GETFD) < 0) open("/dev/null", O_RDONLY);
}

bool ColoursWanted() {
  const char* noColour = std::getenv("NO_COLOR");
  return isatty(kOutput) && (noColour == nullptr || *noColour == '\0');
}

size_t ColourSequence(uint8_t attribute, char* sequence, size_t room) {
  uint8_t foreground = attribute & 0x0F, background = (attribute >> 4) & 0x07;
  int foregroundCode = (foreground < 8 ? 30 : 90) + kAnsiColour[foreground & 0x07];
  int written = std::snprintf(sequence, room, "\x1b[%d;%dm", foregroundCode, 40 + kAnsiColour[background]);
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

// The next byte, or -1 at the end of input, on an error or when a break stops the wait.
int WaitForByte() {
  uint8_t byte;
  for (;;) {
    ssize_t got = read(kInput, &byte, 1);
    if (got == 1) return byte;
    if (got < 0 && errno == EINTR && !gBreakPending) continue;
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

uint8_t ReadTerminalKey() {
  EnterRawMode();
  int byte = WaitForByte();
  uint8_t key = byte < 0 ? 0 : static_cast<uint8_t>(byte);
  if (key == kCtrlC) gBreakPending = 1;
  if (key == kEscape) key = KeyAfterEscape();
  LeaveRawMode();
  return key;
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
  std::signal(SIGPIPE, SIG_IGN);  // a reader that went away is a write error, not death
  Install(SIGINT, NoteBreak);
  Install(SIGTERM, EndOnSignal);
  Install(SIGHUP, EndOnSignal);
  Install(SIGQUIT, EndOnSignal);
}

uint16_t TerminalWriteBytes(const char* bytes, size_t count) {
  size_t done = 0;
  while (done < count) {
    ssize_t put = write(kOutput, bytes + done, count - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && errno == ENOSPC) return kDiskWriteError;
    if (put < 0) return DosErrorFor(errno, Transfer::Writing);
    if (put == 0) return kDiskWriteError;
    done += static_cast<size_t>(put);
  }
  return 0;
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
  if (gKeyboardIsTerminal) tcflush(kInput, TCIFLUSH);
  return true;
}

void TerminalFinish() {
  if (gEmittedAttribute != kNoAttribute) {
    gEmittedAttribute = kNoAttribute;
    TerminalWriteBytes(kResetColours, sizeof kResetColours - 1);
  }
  LeaveRawMode();
}
