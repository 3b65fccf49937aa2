#pragma once
// Whole-file replacement for stored data: the bytes go to a temporary file of its own beside
// the target, which is made durable and renamed over it. Readers see the old file or the new
// one, never a part, and two writers never share a temporary file.

#include <cstddef>
#include <string>

// False when the old file (if any) was left in place.
bool replace_file(const std::string& path, const char* bytes, std::size_t size);

// A temporary file of replace_file: "<name>.tmp.<digits>.<digits>".
bool is_temp_file_name(const std::string& name);

// Removes the temporary files a killed writer left in the open directory. Only safe while no
// other process writes there (the data directory lock).
void remove_stale_temp_files(int directory_fd);
