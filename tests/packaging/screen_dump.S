// SCREEN.COM: writes the 4000 bytes of the colour text buffer (B800:0000,
// character and attribute of each cell) to SCREEN.BIN in the current
// folder, so that a test reads back what DOSBox shows.
        .code16
        .text
        .globl _start
_start:
        mov     $0x3C00, %ax            // create SCREEN.BIN
        xor     %cx, %cx
        mov     $name, %dx
        int     $0x21
        jc      1f
        mov     %ax, %bx
        push    %ds
        mov     $0xB800, %ax            // write the text buffer
        mov     %ax, %ds
        xor     %dx, %dx
        mov     $4000, %cx
        mov     $0x40, %ah
        int     $0x21
        pop     %ds
        mov     $0x3E, %ah              // close
        int     $0x21
1:      mov     $0x4C00, %ax
        int     $0x21

name:   .asciz  "SCREEN.BIN"

        .section .note.GNU-stack, "", @progbits
