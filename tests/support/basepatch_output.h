// The patcher's texts as its host and DOS tests expect them, with "\n" line
// ends, and the BASE.DAT files they are run on.
#pragma once
#include <string>

inline const std::string kCreditLine = "Hand typed code and love by KYLT ZERV 1994";
inline const std::string kBackupLine = "BACKUP : COPYING BASE.DAT to BASE.BAK\n";
inline const std::string kPatchedLines = "\nFILE PATCHED SUCCESSFULLY!!!\n";
inline const std::string kNoBaseFileBlock =
    "\nERROR :\nSorry... you must have the file : BASE.DAT in this directory\nFile not patched...\n\n";
inline const std::string kWrongNumberBlock =
    "ERROR :\nSorry... you must enter a NUMBER between 1 and 8.\nFile not patched...\n\n";

inline std::string NoRoomBlock(long bytes) {
  return "\nERROR :\nSorry... you must have at least " + std::to_string(bytes) +
         " bytes for backup...\nFile not patched...\n\n";
}

// Everything up to and including the line with the answer behind the question.
inline std::string UpToAnswer(int number) {
  return "\n" + kCreditLine + "\n\nKEST PATCH TO DECREASE THE STUFF TO ZERO\n" +
         "Which base do you want to patch? (1-8) :" + std::to_string(number) + "\n";
}

constexpr size_t kRecordBytes = 296;
constexpr size_t kEightRecords = 8 * kRecordBytes;

// Bytes that differ from their neighbours, so that a shifted copy shows.
inline std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(0x41 + i % 53);
  return bytes;
}

// BASE.DAT as the patch of base n must leave it.
inline std::string Patched(std::string base, int number) {
  size_t start = (number - 1) * kRecordBytes;
  if (base.size() < start + 292) base.resize(start + 292, '\0');
  base[start + 290] = 0;
  base[start + 291] = 0;
  return base;
}
