#pragma once
// A data directory as the game reads it: both saved games and the best score of each mode,
// the two switches and any temporary file a save left behind. Read while no game runs on it.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct SavedStart {
    int64_t level = 0;
    int64_t score = 0;
    bool operator==(const SavedStart&) const = default;
};

struct Slot {
    bool present = false;  // a file is there
    std::optional<SavedStart> start;  // it loads: the level and score it starts
};

struct DataState {
    std::map<std::string, Slot> slots;  // "1 continue", "3 begin", ...
    std::map<std::string, int64_t> best;  // per mode; 0 when none is stored
    std::optional<bool> music;  // nullopt: no file (on)
    std::optional<bool> sound;
    std::vector<std::string> temp_files;
};

DataState read_data_dir(const std::string& dir);

// What the autoplay's lines say a mode's saved game holds: the start of the last level begun,
// or the start a save is writing after it (a won level's next one, or level 1 after a lost
// level left home). A slot holds one of the two; after a clean exit, the newer.
struct SaveKnowledge {
    std::optional<SavedStart> begun;
    std::optional<SavedStart> pending;

    // A "begin" or "level" line of this mode.
    void on_line(const std::string& line);
    std::optional<SavedStart> newest() const { return pending ? pending : begun; }
    bool allows(const SavedStart& start) const {
        return (begun && *begun == start) || (pending && *pending == start);
    }
};
// What is wrong with a state: a slot that is there but does not load. Empty when sound.
std::string damaged_slots(const DataState& state);
std::string describe(const std::optional<SavedStart>& start);

// A slot cut short, emptied or given counts no screen has: the game must start that mode
// afresh. `how` picks the damage.
void damage_slot(const std::string& dir, const std::string& mode, const std::string& slot,
                 unsigned how);

// The word after `name` in a line of the autoplay, its first word (the line's kind) aside:
// "level mode 1 level 3" gives "3" for "level". Empty when absent.
std::string field(const std::string& line, const std::string& name);
int64_t number(const std::string& line, const std::string& name);
bool starts_with(const std::string& line, const std::string& word);
