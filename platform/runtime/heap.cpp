// The heap's limit, in a file of its own: a platform whose programs take
// nothing from the heap (the terminal's) links none of it.
#include "platform/api/exit_codes.h"
#include "platform/api/runtime.h"
#include "platform/runtime/system.h"

uint8_t* GetMem(uint16_t size, CodeLocation where) {
  uint8_t* block = SystemAllocate(size);
  if (!block) RunError(kHeapOverflow, where);
  return block;
}
