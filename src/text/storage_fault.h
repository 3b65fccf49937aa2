#pragma once
// Tests make file writes fail at one step to show that the old file survives.

enum class WriteFault { none, open, write, flush, rename };

// Every later save_string fails at that step until set back to none.
void set_write_fault(WriteFault fault);
WriteFault write_fault();
