/* The memory image of a real-mode DOS program, written by the linker as an
   MZ executable without relocations (objcopy -O binary gives the file).

   File:    MZ header (32 bytes) | code | near data | far block
   Memory:  CS = load segment: code, at most 64 KiB
            DS = SS = ES = CS + code paragraphs:
              read-only and initialised data, zeroed data (heap included),
              the stack, then the far block
            start-up stack (256 bytes) above everything

   The far block is the logo picture. Program code reads only its first 778
   bytes (head and palette) through near pointers; the pixels reach the
   machine only as the source of the video copy, which takes a far address.
   So the block lies behind the stack with its head inside the data segment
   and its pixels beyond 64 KiB. The start-up code moves it there from its
   place in the file, right behind the initialised data, before it zeroes
   the data behind them; the pixels go to segment DS + 1000h plus
   dos_guard_gap_paragraphs (0 here; the guard build of the tests leaves a
   poisoned gap there, so that a near read past 64 KiB shows). Every
   pointer at or above 10000h addresses the far block. */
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
  .far dos_far_run : AT(dos_far_lma)
  {
    *(.rodata.LogoPicture)
  }

  .data : AT(ALIGN(dos_header_bytes + SIZEOF(.text), 16))
  {
    *(.rodata .rodata.*)
    *(.data .data.*)
    . = ALIGN(16);
  } > near
  dos_data_lma = LOADADDR(.data);
  dos_far_lma = dos_data_lma + SIZEOF(.data);
  dos_far_load = SIZEOF(.data);          /* where the start-up code finds the block */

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

  dos_far_run = dos_stack_top;
  dos_far_bytes = SIZEOF(.far);
  dos_far_head = MIN(dos_far_bytes, 0x10000 - dos_far_run);
  dos_far_tail = dos_far_bytes - dos_far_head;
  dos_far_tail_load = dos_far_load + dos_far_head;
  dos_far_tail_paragraph = 0x1000 + dos_guard_gap_paragraphs;   /* from the data segment */
  dos_far_tail_run = dos_far_tail_paragraph * 16;
  dos_zeroed_bytes = dos_zeroed_end - dos_zeroed_first;

  /* Segments and sizes, in paragraphs from the load segment. */
  dos_data_paragraph = (dos_data_lma - dos_header_bytes) / 16;
  dos_file_bytes = dos_far_lma + dos_far_bytes;
  dos_image_top = dos_data_paragraph * 16 +
                  (dos_far_tail > 0 ? dos_far_tail_run + dos_far_tail : dos_stack_top);
  dos_startup_stack_segment = (dos_image_top + 15) / 16;
  dos_extra_paragraphs = dos_startup_stack_segment + dos_startup_stack_bytes / 16
                         - (dos_file_bytes - dos_header_bytes) / 16;

  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.got*) *(.interp) *(.dynamic) *(.dynsym) *(.dynstr) *(.hash) *(.gnu*) }
}

ASSERT(dos_data_lma % 16 == 0, "the near data must start on a paragraph")
ASSERT(dos_far_run + dos_far_head <= 0x10000, "the far block must start inside the data segment")
ASSERT(dos_far_bytes == 0 || dos_far_head >= dos_far_head_limit,
       "the logo's head and palette (its first 778 bytes) must lie below 10000h in the data segment")
ASSERT(dos_far_tail <= 0xFFF0, "the far block's pixels must fit one segment")
ASSERT(dos_far_bytes == 0 || dos_far_run % 16 == 0, "the far block must start on a paragraph")
