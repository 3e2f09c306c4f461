// DOS file services over the current directory of the current drive, called
// by the patcher only. Every operation returns 0 or a DOS error code
// (exit_codes.h): 2 file not found, 3 path not found, 4 no handles left, 5
// access denied, 32 sharing violation (another program has the file), and 150
// plus the critical-error number for disk errors (150 write-protected, 152
// drive not ready, 160 write fault, 161 read fault, 162 general failure).
//
// Names ignore case. On the host, where a name can also stand for a device, a
// pipe, a folder or a second name of a file, only files open (5 for the
// rest), and a program has a file to itself from its first open of it to its
// end: another program's open of it fails with 32.
#pragma once
#include <stdint.h>

using FileHandle = uint16_t;

// Opens an existing file for reading and writing. Called by the patcher for
// BASE.DAT: its existence test, its size, the copy and the patch.
uint16_t DosOpenFile(const char* name, FileHandle* handle);
// Creates a file with normal attributes, or truncates an existing one to 0
// bytes, open for writing. On the host a file the program has open, under
// this name or another, is refused with 5: truncating it would destroy what
// the program reads. Called by the patcher for BASE.BAK before the copy.
uint16_t DosCreateFile(const char* name, FileHandle* handle);
// Reads up to count bytes; *transferred tells how many were read. Called by
// the patcher's copy, one byte at a time.
uint16_t DosReadFile(FileHandle handle, uint8_t* buffer, uint16_t count, uint16_t* transferred);
// Writes count bytes; *transferred tells how many were written. Called by the
// patcher's copy and for each of the two zero bytes of the patch.
uint16_t DosWriteFile(FileHandle handle, const uint8_t* buffer, uint16_t count, uint16_t* transferred);
// Sets the position to offset bytes from the start, also beyond the end.
// Called by the patcher before each zero byte it writes.
uint16_t DosSeekFile(FileHandle handle, uint32_t offset);
// Called by the patcher's free-space test for the size of BASE.DAT.
uint16_t DosFileSize(FileHandle handle, int32_t* size);
// Closes the handle once what it wrote is on the disk. On the host that can
// still find no room (delayed allocation, quotas): 101, the runtime's disk
// write error, as for a short write. Called by the patcher after each use of
// a file.
uint16_t DosCloseFile(FileHandle handle);
// Called by the patcher to remove a BASE.BAK whose copy did not complete.
uint16_t DosDeleteFile(const char* name);

// Free bytes of the current drive as DOS reports them: sectors per cluster
// times bytes per sector times free clusters, at most 2147483647; -1 when the
// drive cannot be queried. Called by the patcher's free-space test.
int32_t DosFreeSpace();
