// The start-up code of the DOS programs and the interrupt entries that the
// compiled code cannot write itself: the timer-tick entry and its chaining
// thunk, the Ctrl-Break and the critical-error handlers.
//
// Compiled code (g++ -m16) runs with CS = the load segment and DS = SS = ES
// = the data segment (dos.ld); it uses 32-bit registers, so it needs a 386.
// The compiler driver predefines i386, which is also a name for .arch here.
#undef i386
        .code16

        .section .text.dos_start, "ax"
        .globl dos_start
dos_start:
        .arch i8086
        // An 8086 or 80186 keeps FLAGS bits 12-15 set; a 286 in real mode
        // keeps them clear. Only a 386 or later lets bits 12-14 be set.
        // The flags DOS started the program with are put back afterwards.
        pushf
        pushf
        pop     %ax
        and     $0x0FFF, %ax
        push    %ax
        popf
        pushf
        pop     %ax
        and     $0xF000, %ax
        cmp     $0xF000, %ax
        je      no_386
        mov     $0x7000, %ax
        push    %ax
        popf
        pushf
        pop     %ax
        test    $0x7000, %ax
        jz      no_386
        popf
        .arch i386

        // ES holds the PSP. The data segment follows the code.
        mov     %es, %bx
        mov     %cs, %ax
        add     $dos_data_paragraph, %ax
        mov     %ax, %cs:dos_data_segment_cs
        movzwl  %ax, %ebp
        shll    $4, %ebp                        // linear address of the data segment

        // The far block's head goes behind the stack, in the data segment;
        // its pixels stay where DOS loaded them.
        mov     %cs, %ax
        movzwl  %ax, %esi
        shll    $4, %esi
        add     $dos_far_head_load, %esi
        lea     dos_far_run(%ebp), %edi
        mov     $dos_far_head, %ecx
        call    move_up

        // Now the stack area is free: switch to the program's stack.
        mov     %cs:dos_data_segment_cs, %ax
        mov     %ax, %ss
        mov     $dos_stack_top, %esp
        mov     %ax, %ds
        mov     %ax, %es
        cld
        sti                                     // the program runs with the timer tick on
        mov     $dos_zeroed_first, %edi
        mov     $dos_zeroed_bytes, %ecx
        xor     %al, %al
        rep stosb
        mov     %cs:dos_data_segment_cs, %ax
        mov     %ax, dos_data_segment
        mov     %bx, dos_psp_segment
        mov     %cs, %ax
        add     $dos_far_tail_paragraph, %ax
        mov     %ax, dos_far_segment
        xor     %ebp, %ebp
        calll   DosStart

no_386:
        .arch i8086
        push    %cs
        pop     %ds
        mov     $no_386_message, %dx
        mov     $0x09, %ah
        int     $0x21
        mov     $0x4C01, %ax
        int     $0x21
no_386_message:
        .ascii  "This program needs an 80386 or later.\r\n$"
        .arch i386

// Copies ECX bytes from linear ESI to linear EDI >= ESI, last byte first.
move_up:
        jecxz   1f
        mov     %esi, %eax
        shr     $4, %eax
        mov     %ax, %ds
        mov     %edi, %eax
        shr     $4, %eax
        mov     %ax, %es
        and     $15, %esi
        and     $15, %edi
        lea     -1(%esi,%ecx), %esi
        lea     -1(%edi,%ecx), %edi
        std
        rep movsb
        cld
1:      ret

        .text
// The data segment, where the interrupt entries find it.
dos_data_segment_cs:
        .word   0

// The timer tick: saves every register, loads the program's segments,
// switches to a stack of its own (the tick may come while DOS or the BIOS
// runs on theirs), clears the direction flag and calls the program's
// handler, which runs with interrupts disabled.
        .globl dos_tick_entry
dos_tick_entry:
        pushal
        push    %ds
        push    %es
        push    %fs
        push    %gs
        mov     %ss, %cs:interrupted_ss
        mov     %esp, %cs:interrupted_esp
        mov     %cs:dos_data_segment_cs, %ax
        mov     %ax, %ss
        mov     $dos_tick_stack_top, %esp
        mov     %ax, %ds
        mov     %ax, %es
        cld
        calll   *dos_tick_handler
        mov     %cs:interrupted_ss, %ss
        mov     %cs:interrupted_esp, %esp
        pop     %gs
        pop     %fs
        pop     %es
        pop     %ds
        popal
        iret
interrupted_ss:
        .word   0
interrupted_esp:
        .long   0

// What GetInterruptVector hands out for a vector the program has not set:
// a near procedure that calls the previous far vector as an interrupt does.
        .globl dos_tick_chain
dos_tick_chain:
        pushf
        lcall   *%cs:dos_tick_previous
        retl
        .globl dos_tick_previous
dos_tick_previous:
        .long   0

// Interrupt 1Bh, called by the BIOS on Ctrl-Break: noted for the text runtime.
        .globl dos_break_entry
dos_break_entry:
        push    %ds
        mov     %cs:dos_data_segment_cs, %ds
        movb    $1, dos_break_pending
        pop     %ds
        iret

// Interrupt 24h, called by DOS on a critical disk error: the error number
// (low byte of DI) is kept and DOS is told to fail the call, so the caller
// gets an error code instead of a question on the screen.
        .globl dos_critical_error_entry
dos_critical_error_entry:
        push    %ds
        push    %di
        mov     %cs:dos_data_segment_cs, %ds
        and     $0x1F, %di
        mov     %di, dos_critical_error
        pop     %di
        pop     %ds
        mov     $3, %al
        iret

        .bss
        .balign 16
dos_tick_stack:
        .skip   1024
dos_tick_stack_top:
        .globl dos_tick_stack, dos_tick_stack_top
        .globl dos_data_segment, dos_psp_segment, dos_far_segment, dos_break_pending, dos_critical_error, dos_tick_handler
dos_data_segment:
        .word   0
dos_psp_segment:
        .word   0
dos_far_segment:
        .word   0
dos_critical_error:
        .word   0
dos_break_pending:
        .byte   0
        .balign 4
dos_tick_handler:
        .long   0

        .section .note.GNU-stack, "", @progbits
