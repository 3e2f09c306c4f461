// KEYIN.COM TICKS CHAR [SCAN]: stores one keystroke in the BIOS keyboard
// ring, as the keyboard interrupt would. With TICKS 0 at once; otherwise it
// stays resident on the timer interrupt (08h, which the intro does not
// take over) and stores the keystroke TICKS ticks later, so that a release
// build without hooks gets its key from outside while it runs.
        .code16
        .text
        .globl _start
_start:
        mov     $0x81, %si
        call    read_number
        mov     %ax, ticks_left
        call    read_number
        mov     %al, keystroke
        call    read_number
        mov     %al, keystroke+1
        cmpw    $0, ticks_left
        jne     stay_resident
        call    store_keystroke
        mov     $0x4C00, %ax
        int     $0x21

stay_resident:
        mov     $0x3508, %ax
        int     $0x21
        mov     %bx, previous_timer
        mov     %es, previous_timer+2
        mov     $0x2508, %ax
        mov     $timer_tick, %dx
        int     $0x21
        mov     $resident_end+15, %dx
        shr     $4, %dx
        mov     $0x3100, %ax
        int     $0x21

#include "read_number.inc"

timer_tick:
        pushf
        lcall   *%cs:previous_timer
        cmpw    $0, %cs:ticks_left
        je      1f
        decw    %cs:ticks_left
        jnz     1f
        call    store_keystroke
1:      iret

// At the ring's tail, unless the ring is full.
store_keystroke:
        push    %ds
        push    %ax
        push    %bx
        push    %dx
        mov     $0x40, %ax
        mov     %ax, %ds
        mov     0x1C, %bx
        lea     2(%bx), %ax
        cmp     $0x3E, %ax
        jb      1f
        mov     $0x1E, %ax
1:      cmp     0x1A, %ax
        je      2f
        mov     %cs:keystroke, %dx
        mov     %dx, (%bx)
        mov     %ax, 0x1C
2:      pop     %dx
        pop     %bx
        pop     %ax
        pop     %ds
        ret

previous_timer:
        .long   0
ticks_left:
        .word   0
keystroke:
        .word   0
resident_end:

        .section .note.GNU-stack, "", @progbits
