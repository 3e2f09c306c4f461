// The codes a program ends with besides 0. A failed service's DOS error code
// becomes the exit code of the run-time error that reports it, and the
// runtime's own errors and Ctrl-Break have codes of their own.
#pragma once
#include <stdint.h>

// DOS error codes, as the file services and the console's writes return them.
constexpr uint8_t kFileNotFound = 2;
constexpr uint8_t kPathNotFound = 3;
constexpr uint8_t kNoHandlesLeft = 4;
constexpr uint8_t kAccessDenied = 5;
constexpr uint8_t kInvalidHandle = 6;
constexpr uint8_t kSharingViolation = 32;  // another program has the file
// Disk errors are 150 plus the critical-error number.
constexpr uint8_t kCriticalErrorBase = 150;
constexpr uint8_t kWriteProtected = 150;
constexpr uint8_t kDriveNotReady = 152;
constexpr uint8_t kWriteFault = 160;
constexpr uint8_t kReadFault = 161;
constexpr uint8_t kGeneralFailure = 162;

// Run-time errors of the runtime itself.
constexpr uint8_t kDiskWriteError = 101;  // a write could not put all its bytes (the disk is full)
constexpr uint8_t kHeapOverflow = 203;    // GetMem found too little room

// The end after a Ctrl-Break.
constexpr uint8_t kCtrlBreakExit = 255;
