// One run at a time. DOS's sharing rules refuse a file to a second program
// while one has it open; two runs of the patcher in one folder would
// otherwise truncate or delete each other's backup. A process takes one lock
// on a file at its first open of it and holds it until the process ends, so
// the process's own later opens of the file pass, and closing a handle
// never gives the file away.
#pragma once
#include <stdint.h>
#include <sys/stat.h>

// 0, or the DOS error code: 32 when another process holds the file.
uint16_t HoldForThisProcess(int fd, const struct stat& info);
