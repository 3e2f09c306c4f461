// The base patcher: sets the two stuff bytes of one base record in BASE.DAT
// to zero, after copying the file to BASE.BAK.
#include <stdint.h>

#include "platform/api/dos_files.h"
#include "platform/api/exit_codes.h"
#include "platform/api/runtime.h"
#include "platform/api/text_output.h"

namespace {

enum SpaceTest : uint8_t { NotTested, Enough, NotEnough };

uint8_t BaseFileError = 0;
SpaceTest SpaceVerdict = NotTested;
int32_t BackupBytes = 0;
uint8_t KeyCharacter = 0;
uint8_t BaseNumber = 0;

constexpr uint8_t kBlue = 1;
constexpr uint8_t kRed = 4;
constexpr uint8_t kLightGrey = 7;
constexpr uint8_t kDarkGrey = 8;
constexpr uint8_t kLightCyan = 11;
constexpr uint8_t kLightRed = 12;
constexpr uint8_t kWhite = 15;

constexpr uint8_t kCreditLength = 42;
constexpr char kCreditText[kCreditLength + 1] = "Hand typed code and love by KYLT ZERV 1994";
// Each word starts dark grey, then light grey, then white; the tag is framed
// in red and the year in blue and cyan.
constexpr uint8_t kCreditColours[kCreditLength] = {
    kDarkGrey, kLightGrey, kWhite, kWhite, kWhite,                    // "Hand "
    kDarkGrey, kLightGrey, kWhite, kWhite, kWhite, kWhite,            // "typed "
    kDarkGrey, kLightGrey, kWhite, kWhite, kWhite,                    // "code "
    kDarkGrey, kLightGrey, kWhite, kWhite,                            // "and "
    kDarkGrey, kLightGrey, kWhite, kWhite, kWhite,                    // "love "
    kDarkGrey, kLightGrey, kWhite,                                    // "by "
    kRed, kLightRed, kWhite, kWhite, kWhite, kWhite, kWhite, kLightRed, kRed,  // "KYLT ZERV"
    kWhite,                                                           // " "
    kBlue, kLightCyan, kWhite, kLightCyan,                            // "1994"
};

constexpr char kBaseFile[] = "BASE.DAT";
constexpr char kBackupFile[] = "BASE.BAK";
constexpr uint16_t kRecordBytes = 296;
constexpr uint16_t kFirstStuffByte = 290;
constexpr uint16_t kSecondStuffByte = 291;
constexpr uint8_t kLastBase = 8;

// Where each operation that can fail reports from.
constexpr uint16_t kCode = 0x0000;
constexpr CodeLocation kAtFirstLineEnd = {kCode, 0x0031};
constexpr CodeLocation kAtCreditCharacter = {kCode, 0x0052};
constexpr CodeLocation kAtCreditLineEnd = {kCode, 0x0075};
constexpr CodeLocation kAtEmptyLine = {kCode, 0x0084};
constexpr CodeLocation kAtTitle = {kCode, 0x00A6};
constexpr CodeLocation kAtSpaceOpen = {kCode, 0x00D1};
constexpr CodeLocation kAtSpaceSize = {kCode, 0x00E5};
constexpr CodeLocation kAtSpaceClose = {kCode, 0x0102};
constexpr CodeLocation kAtQuestion = {kCode, 0x0126};
constexpr CodeLocation kAtAnswer = {kCode, 0x0147};
constexpr CodeLocation kAtBackupOpen = {kCode, 0x0170};
constexpr CodeLocation kAtBackupCreate = {kCode, 0x0189};
constexpr CodeLocation kAtBackupLine = {kCode, 0x01A4};
constexpr CodeLocation kAtCopyRead = {kCode, 0x01C3};
constexpr CodeLocation kAtCopyWrite = {kCode, 0x01DE};
constexpr CodeLocation kAtBackupCloseBase = {kCode, 0x01FB};
constexpr CodeLocation kAtBackupCloseBackup = {kCode, 0x0210};
constexpr CodeLocation kAtIncompleteBackupDelete = {kCode, 0x0229};
constexpr CodeLocation kAtIncompleteBackup = {kCode, 0x0237};
constexpr CodeLocation kAtPatchOpen = {kCode, 0x025A};
constexpr CodeLocation kAtFirstSeek = {kCode, 0x027F};
constexpr CodeLocation kAtFirstWrite = {kCode, 0x0298};
constexpr CodeLocation kAtSecondSeek = {kCode, 0x02B9};
constexpr CodeLocation kAtSecondWrite = {kCode, 0x02D2};
constexpr CodeLocation kAtPatchClose = {kCode, 0x02EE};
constexpr CodeLocation kAtPatchedEmptyLine = {kCode, 0x0307};
constexpr CodeLocation kAtPatchedLine = {kCode, 0x0318};
constexpr CodeLocation kAtNoRoomLines = {kCode, 0x0341};
constexpr CodeLocation kAtNoBaseFileLines = {kCode, 0x03B5};
constexpr CodeLocation kAtWrongNumberLines = {kCode, 0x041C};

[[noreturn]] void FatalIoReport(uint16_t code, CodeLocation where) { RunError(static_cast<uint8_t>(code), where); }

void CheckIo(uint16_t result, CodeLocation where) {
  if (result != 0) FatalIoReport(result, where);
}

void WriteText(const char* text, CodeLocation where) {
  for (const char* c = text; *c; ++c) CheckIo(TextWriteChar(static_cast<uint8_t>(*c)), where);
}

void WriteLineEnd(CodeLocation where) { CheckIo(TextWriteLineEnd(), where); }

void WriteLine(const char* text, CodeLocation where) {
  WriteText(text, where);
  WriteLineEnd(where);
}

void WriteDecimal(uint32_t value, CodeLocation where) {
  char digits[11];
  char* first = digits + sizeof digits - 1;
  *first = '\0';
  do {
    *--first = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  WriteText(first, where);
}

void ShowCreditLine() {
  for (uint8_t i = 0; i < kCreditLength; ++i) {
    TextSetForeground(kCreditColours[i]);
    CheckIo(TextWriteChar(static_cast<uint8_t>(kCreditText[i])), kAtCreditCharacter);
  }
  TextSetForeground(kLightGrey);
}

// The handle stays open, as it always has; DOS closes it when the program ends.
void CheckBaseFile() {
  FileHandle base;
  BaseFileError = static_cast<uint8_t>(DosOpenFile(kBaseFile, &base));
}

// Room an existing BASE.BAK would give back is not counted.
void CheckBackupSpace() {
  FileHandle base;
  CheckIo(DosOpenFile(kBaseFile, &base), kAtSpaceOpen);
  CheckIo(DosFileSize(base, &BackupBytes), kAtSpaceSize);
  int32_t freeBytes = DosFreeSpace();
  CheckIo(DosCloseFile(base), kAtSpaceClose);
  SpaceVerdict = freeBytes >= BackupBytes ? Enough : NotEnough;
}

uint8_t NumberOfKey(uint8_t key) { return key >= '0' && key <= '9' ? static_cast<uint8_t>(key - '0') : 0; }

// One byte per read and per write, as the original copies; true when every
// byte read was written.
bool CopyByteByByte(FileHandle from, FileHandle to) {
  uint8_t byte;
  uint16_t read, written;
  do {
    CheckIo(DosReadFile(from, &byte, 1, &read), kAtCopyRead);
    CheckIo(DosWriteFile(to, &byte, read, &written), kAtCopyWrite);
  } while (read == 1 && written == read);
  return written == read;
}

FileHandle BackupHandle = 0;

// The exit procedure from the create of BASE.BAK until its copy is complete
// and closed: whatever ends the program meanwhile (a failed transfer or
// screen write, Ctrl-Break, the host's request to end) must not leave a cut-off
// BASE.BAK that looks like a backup. The program is ending with another
// error already, so these two report nothing.
void RemoveIncompleteBackup() {
  DosCloseFile(BackupHandle);
  DosDeleteFile(kBackupFile);
}

// The original went on to patch after a backup that did not fit on the disk,
// leaving a changed BASE.DAT beside a cut-off BASE.BAK. Here a short copy
// stops the program before the patch, and the incomplete backup is removed.
void BackupBaseFile() {
  FileHandle base;
  CheckIo(DosOpenFile(kBaseFile, &base), kAtBackupOpen);
  CheckIo(DosCreateFile(kBackupFile, &BackupHandle), kAtBackupCreate);
  SetExitProcedure(RemoveIncompleteBackup);
  WriteLine("BACKUP : COPYING BASE.DAT to BASE.BAK", kAtBackupLine);
  bool complete = CopyByteByByte(base, BackupHandle);
  CheckIo(DosCloseFile(base), kAtBackupCloseBase);
  CheckIo(DosCloseFile(BackupHandle), kAtBackupCloseBackup);
  SetExitProcedure(nullptr);
  if (complete) return;
  CheckIo(DosDeleteFile(kBackupFile), kAtIncompleteBackupDelete);
  FatalIoReport(kDiskWriteError, kAtIncompleteBackup);
}

// The original reported success even when a patch byte found no room on the
// disk; a byte not written is a disk write error here.
void WriteZeroAt(FileHandle file, uint32_t offset, CodeLocation seekAt, CodeLocation writeAt) {
  const uint8_t zero = 0;
  uint16_t written;
  CheckIo(DosSeekFile(file, offset), seekAt);
  CheckIo(DosWriteFile(file, &zero, 1, &written), writeAt);
  if (written != 1) FatalIoReport(kDiskWriteError, writeAt);
}

void PatchBase(uint8_t number) {
  FileHandle base;
  CheckIo(DosOpenFile(kBaseFile, &base), kAtPatchOpen);
  uint32_t start = static_cast<uint32_t>(number - 1) * kRecordBytes;
  WriteZeroAt(base, start + kFirstStuffByte, kAtFirstSeek, kAtFirstWrite);
  WriteZeroAt(base, start + kSecondStuffByte, kAtSecondSeek, kAtSecondWrite);
  CheckIo(DosCloseFile(base), kAtPatchClose);
  WriteLineEnd(kAtPatchedEmptyLine);
  WriteLine("FILE PATCHED SUCCESSFULLY!!!", kAtPatchedLine);
}

void ShowNoRoomError() {
  WriteLineEnd(kAtNoRoomLines);
  WriteLine("ERROR :", kAtNoRoomLines);
  WriteText("Sorry... you must have at least ", kAtNoRoomLines);
  WriteDecimal(static_cast<uint32_t>(BackupBytes), kAtNoRoomLines);
  WriteLine(" bytes for backup...", kAtNoRoomLines);
  WriteLine("File not patched...", kAtNoRoomLines);
  WriteLineEnd(kAtNoRoomLines);
}

void ShowNoBaseFileError() {
  WriteLineEnd(kAtNoBaseFileLines);
  WriteLine("ERROR :", kAtNoBaseFileLines);
  WriteLine("Sorry... you must have the file : BASE.DAT in this directory", kAtNoBaseFileLines);
  WriteLine("File not patched...", kAtNoBaseFileLines);
  WriteLineEnd(kAtNoBaseFileLines);
}

void ShowWrongNumberError() {
  WriteLine("ERROR :", kAtWrongNumberLines);
  WriteLine("Sorry... you must enter a NUMBER between 1 and 8.", kAtWrongNumberLines);
  WriteLine("File not patched...", kAtWrongNumberLines);
  WriteLineEnd(kAtWrongNumberLines);
}

}  // namespace

void ProgramMain() {
  WriteLineEnd(kAtFirstLineEnd);
  ShowCreditLine();
  WriteLineEnd(kAtCreditLineEnd);
  WriteLineEnd(kAtEmptyLine);
  TextSetForeground(kWhite);
  WriteLine("KEST PATCH TO DECREASE THE STUFF TO ZERO", kAtTitle);
  CheckBaseFile();
  if (BaseFileError == 0) CheckBackupSpace();
  WriteText("Which base do you want to patch? (1-8) :", kAtQuestion);
  KeyCharacter = TextReadKey();
  BaseNumber = NumberOfKey(KeyCharacter);
  WriteDecimal(BaseNumber, kAtAnswer);
  WriteLineEnd(kAtAnswer);
  if (BaseNumber >= 1 && BaseNumber <= kLastBase && BaseFileError == 0 && SpaceVerdict == Enough) {
    BackupBaseFile();
    PatchBase(BaseNumber);
  }
  if (SpaceVerdict == NotEnough) ShowNoRoomError();
  if (BaseFileError != 0) ShowNoBaseFileError();
  if (BaseNumber == 0 || BaseNumber > kLastBase) ShowWrongNumberError();
}
