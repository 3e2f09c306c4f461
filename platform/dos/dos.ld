/* The memory image of a real-mode DOS program, written by the linker as an
   MZ executable without relocations (objcopy -O binary gives the file).

   File:    MZ header (32 bytes) | code | far block | near data
   Memory:  CS = load segment: code, at most 64 KiB, then the far block
            DS = SS = ES = CS + code and far block paragraphs
                 (+ dos_guard_gap_paragraphs):
              read-only and initialised data, zeroed data, the stack, the
              far block's head, then the heap to the end of the data segment
            start-up stack (256 bytes) where the heap begins

   The far block is the logo picture. Program code reads only its first 778
   bytes (head and palette) through near pointers; the pixels reach the
   machine only as the source of the video copy, which takes a far address.
   So the start-up code copies the head behind the stack, and the pixels
   stay where DOS loaded them, below the data segment: every pointer from
   the head's end (dos_far_split) on addresses them, through
   dos_far_segment. The guard build of the tests leaves a poisoned gap
   between the pixels and the data segment (0 here).

   What lies behind the head in the data segment is the heap, which is not
   part of the image: the program takes it from DOS at start (system.cpp),
   so that it loads in less memory than its heap would use. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(dos_start)

PROVIDE(dos_guard_gap_paragraphs = 0);

dos_header_bytes = 32;
dos_stack_bytes = 4096;
dos_startup_stack_bytes = 256;
dos_far_head_limit = 778;   /* the bytes of the far block read through near pointers */

MEMORY
{
  code (rx) : ORIGIN = 0, LENGTH = 64K
  near (rw) : ORIGIN = 0, LENGTH = 64K
}

SECTIONS
{
  .header 0 : AT(0)
  {
    SHORT(0x5A4D)
    SHORT(dos_file_bytes % 512)
    SHORT((dos_file_bytes + 511) / 512)
    SHORT(0)                              /* relocations */
    SHORT(dos_header_bytes / 16)
    SHORT(dos_extra_paragraphs)           /* least memory behind the image */
    SHORT(dos_extra_paragraphs)           /* and most: the rest stays free for DOS */
    SHORT(dos_startup_stack_segment)      /* SS, relative to the load segment */
    SHORT(dos_startup_stack_bytes)        /* SP */
    SHORT(0)                              /* checksum */
    SHORT(dos_start)                      /* IP */
    SHORT(0)                              /* CS, relative to the load segment */
    SHORT(0x1C)                           /* relocation table, empty */
    SHORT(0)                              /* overlay number */
    . = dos_header_bytes;
  }

  .text : AT(dos_header_bytes)
  {
    *(.text.dos_start)
    *(.text .text.*)
  } > code

  /* Listed before .data so that the logo is taken out of the read-only data. */
  .far dos_far_run : AT(ALIGN(dos_header_bytes + SIZEOF(.text), 16))
  {
    *(.rodata.LogoPicture)
  }
  dos_far_lma = LOADADDR(.far);

  .data : AT(ALIGN(dos_far_lma + SIZEOF(.far), 16) + dos_guard_gap_paragraphs * 16)
  {
    *(.rodata .rodata.*)
    *(.data .data.*)
    . = ALIGN(16);
  } > near
  dos_data_lma = LOADADDR(.data);

  .bss (NOLOAD) :
  {
    dos_zeroed_first = .;
    *(.bss .bss.*)
    *(COMMON)
    . = ALIGN(16);
    dos_zeroed_end = .;
    dos_stack_bottom = .;
    . += dos_stack_bytes;
    dos_stack_top = .;
  } > near

  dos_far_run = ALIGN(dos_stack_top, ALIGNOF(.far));   /* the picture first in its section */
  dos_far_bytes = SIZEOF(.far);
  dos_far_head = MIN(dos_far_bytes, ALIGN(dos_far_head_limit, 16));
  dos_far_split = dos_far_run + dos_far_head;
  dos_heap_start = dos_far_split;
  dos_zeroed_bytes = dos_zeroed_end - dos_zeroed_first;

  /* Segments and sizes, in paragraphs or bytes from the load segment. */
  dos_far_head_load = dos_far_lma - dos_header_bytes;   /* where the start-up code finds the head */
  dos_far_tail_paragraph = (dos_far_head_load + dos_far_head) / 16;
  dos_data_paragraph = (dos_data_lma - dos_header_bytes) / 16;
  dos_file_bytes = dos_data_lma + SIZEOF(.data);
  dos_image_top = dos_data_paragraph * 16 + dos_far_split;
  dos_startup_stack_segment = (dos_image_top + 15) / 16;
  dos_extra_paragraphs = dos_startup_stack_segment + dos_startup_stack_bytes / 16
                         - (dos_file_bytes - dos_header_bytes) / 16;

  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.got*) *(.interp) *(.dynamic) *(.dynsym) *(.dynstr) *(.hash) *(.gnu*) }
}

ASSERT(dos_data_lma % 16 == 0, "the near data must start on a paragraph")
ASSERT(dos_far_split <= 0x10000,
       "the logo's head and palette (its first 778 bytes) must lie below 10000h in the data segment")
ASSERT(dos_far_bytes - dos_far_head <= 0xFFF0, "the far block's pixels must fit one segment")
ASSERT(dos_far_bytes == 0 || dos_far_run % 16 == 0, "the far block must start on a paragraph")
