// MEMEAT.COM N: stays resident and leaves N paragraphs of DOS's memory
// free behind it, so that the next program finds too little memory; DOS's
// own memory setting cannot leave so little.
        .code16
        .text
        .globl _start
_start:
        mov     $0x81, %si
        call    read_number
        mov     2, %dx                  // from the PSP: the segment past this block
        mov     %cs, %bx
        sub     %bx, %dx                // the block's paragraphs,
        sub     %ax, %dx                // all but N of them kept
        dec     %dx                     // and the free block's header
        mov     $0x3100, %ax
        int     $0x21

#include "read_number.inc"

        .section .note.GNU-stack, "", @progbits
