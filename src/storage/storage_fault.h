#pragma once
// Tests and the autoplay make file writes fail at one step to show that the old file survives.

#include <string>

// write: the bytes stop half way, as on a full disk.
enum class WriteFault { none, open, write, flush, rename };

// Every later save_string fails at that step until set back to none.
void set_write_fault(WriteFault fault);
WriteFault write_fault();

// The directory the last completed save made its new entry durable in; empty before any.
std::string last_synced_directory();
