// What the DOS platform's C++ code needs of real mode: far addresses,
// single far accesses through FS (which compiled code never uses), block
// copies through DS:SI and ES:DI, ports, and software interrupts.
//
// Compiled code (g++ -m16) addresses data with 32-bit pointers that are
// offsets from the data segment and relies on DS = ES = SS. Pointers from
// dos_far_split on address the far block's pixels (see dos.ld).
#pragma once
#include <stdint.h>

extern "C" {
extern uint16_t dos_data_segment;  // DS = SS = ES of compiled code
extern uint16_t dos_far_segment;   // where pointer dos_far_split points
extern uint16_t dos_psp_segment;
extern uint8_t dos_far_split[];    // a linker symbol: its address is the value
}

struct FarAddress {
  uint16_t segment;
  uint16_t offset;  // 0 to 15 for a converted pointer, so a run of up to FFF0h bytes never wraps
};

inline FarAddress FarAddressOf(const void* pointer) {
  uint32_t value = reinterpret_cast<uint32_t>(pointer);
  uint32_t split = reinterpret_cast<uint32_t>(dos_far_split);
  uint16_t base = value < split ? dos_data_segment : static_cast<uint16_t>(dos_far_segment - (split >> 4));
  return {static_cast<uint16_t>(base + (value >> 4)), static_cast<uint16_t>(value & 15)};
}

inline uint8_t FarReadByte(uint16_t segment, uint16_t offset) {
  uint8_t value;
  asm volatile("mov %w1, %%fs\n\tmovb %%fs:(%2), %0"
               : "=q"(value)
               : "r"(segment), "r"(static_cast<uint32_t>(offset))
               : "memory");
  return value;
}

inline uint16_t FarReadWord(uint16_t segment, uint16_t offset) {
  uint16_t value;
  asm volatile("mov %w1, %%fs\n\tmovw %%fs:(%2), %0"
               : "=r"(value)
               : "r"(segment), "r"(static_cast<uint32_t>(offset))
               : "memory");
  return value;
}

inline void FarWriteByte(uint16_t segment, uint16_t offset, uint8_t value) {
  asm volatile("mov %w0, %%fs\n\tmovb %b2, %%fs:(%1)"
               :
               : "r"(segment), "r"(static_cast<uint32_t>(offset)), "q"(value)
               : "memory");
}

inline void FarWriteWord(uint16_t segment, uint16_t offset, uint16_t value) {
  asm volatile("mov %w0, %%fs\n\tmovw %w2, %%fs:(%1)"
               :
               : "r"(segment), "r"(static_cast<uint32_t>(offset)), "r"(value)
               : "memory");
}

// Copies count bytes; neither run may pass the end of its segment.
inline void FarCopy(FarAddress to, FarAddress from, uint16_t count) {
  uint32_t si = from.offset, di = to.offset, cx = count;
  asm volatile(
      "pushw %%ds\n\tpushw %%es\n\t"
      "mov %w[from], %%ds\n\tmov %w[to], %%es\n\t"
      "mov %%cx, %%dx\n\tshr $2, %%cx\n\trep movsl\n\t"
      "mov %%dx, %%cx\n\tand $3, %%cx\n\trep movsb\n\t"
      "popw %%es\n\tpopw %%ds"
      : "+S"(si), "+D"(di), "+c"(cx)
      : [from] "r"(from.segment), [to] "r"(to.segment)
      : "dx", "memory");
}

// Writes value into count bytes; the run may not pass the end of the segment.
inline void FarFill(FarAddress to, uint8_t value, uint16_t count) {
  uint32_t di = to.offset, cx = count;
  uint32_t pattern = value * 0x01010101u;
  asm volatile(
      "pushw %%es\n\tmov %w[to], %%es\n\t"
      "mov %%cx, %%dx\n\tshr $2, %%cx\n\trep stosl\n\t"
      "mov %%dx, %%cx\n\tand $3, %%cx\n\trep stosb\n\t"
      "popw %%es"
      : "+D"(di), "+c"(cx)
      : [to] "r"(to.segment), "a"(pattern)
      : "dx", "memory");
}

inline uint8_t InByte(uint16_t port) {
  uint8_t value;
  asm volatile("inb %w1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

inline void OutByte(uint16_t port, uint8_t value) { asm volatile("outb %0, %w1" : : "a"(value), "Nd"(port)); }

// Registers in and out of a BIOS or DOS service; carry is the carry flag
// afterwards (set on failure by DOS).
struct Registers {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  bool carry = false;
};

// Calls interrupt `number` with DS = ES = the data segment; ES and BP are
// kept, since some BIOSes change BP and compiled code relies on ES. The
// carry is stored after the pops, which leave the flags alone, so that a
// stack-relative operand is addressed with the stack as the compiler left it.
template <uint8_t number>
inline void CallInterrupt(Registers& r) {
  uint8_t carry;
  asm volatile(
      "pushw %%es\n\tpush %%ebp\n\t"
      "int %[number]\n\t"
      "pop %%ebp\n\tpopw %%es\n\t"
      "setc %[carry]"
      : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), [carry] "=m"(carry)
      : [number] "i"(number)
      : "si", "di", "memory", "cc");
  r.carry = carry != 0;
}

inline void CallDos(Registers& r) { CallInterrupt<0x21>(r); }
inline void CallVideoBios(Registers& r) { CallInterrupt<0x10>(r); }
inline void CallKeyboardBios(Registers& r) { CallInterrupt<0x16>(r); }
