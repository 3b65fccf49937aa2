#pragma once
// What the command line asks of the autoplay (autoplay.h).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/game_modes.h"
#include "storage/storage_fault.h"

namespace app {

// Saves made to fail for a stretch of levels (counted from 1 in this run).
struct SaveFault {
    enum class Kind { none, read_only, failing_writes };
    Kind kind = Kind::none;
    long first_level = 0;
    long last_level = 0;
};

struct AutoplayOptions {
    long levels = 20;  // level ends to play before going home and quitting
    std::uint32_t seed = 1;
    std::vector<std::string> modes = game_mode_ids();
    bool extras = false;
    SaveFault fault;
    std::string data_dir;  // for the read-only fault
};

// "--fault read-only:5-9" and the like; empty error when it parsed.
std::string parse_save_fault(const std::string& text, SaveFault& out);
// "1,3" or "2"; empty error when it parsed.
std::string parse_modes(const std::string& text, std::vector<std::string>& out);
std::string autoplay_help();

// The environment variable that makes every save of a run fail, unknown to the autoplay: a
// real fault as its referee meets one (see autoplay_help).
inline constexpr const char* kSaveFaultVariable = "MORVEK_SAVE_FAULT";
// "open" (no file can be made, as in a read-only directory) or "write" (cut part way, as on
// a full disk); nullopt for anything else.
std::optional<WriteFault> parse_write_fault(const std::string& text);

}  // namespace app
