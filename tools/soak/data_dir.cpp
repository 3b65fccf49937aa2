#include "data_dir.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "model/game_modes.h"
#include "model/morvek_manager.h"
#include "storage/app_services.h"
#include "storage/file_replace.h"

namespace {

namespace fs = std::filesystem;

// The game's storage pointed at one directory; nothing else of the engine is needed.
class DiskServices : public AppServices {
public:
    explicit DiskServices(std::string dir) : dir_(std::move(dir)) {
        if (dir_.empty() || dir_.back() != '/') dir_ += '/';
        AppServices::install(this);
    }
    // Leaves no services installed instead of restoring earlier ones, so read_data_dir must not
    // run where another AppServices is still needed.
    ~DiskServices() override { AppServices::install(nullptr); }
    // The installed pointer is this very object, and the destructor of a copy would uninstall it
    // too early.
    DiskServices(const DiskServices&) = delete;
    DiskServices& operator=(const DiskServices&) = delete;

    std::string writable_directory() override { return dir_; }
    bool read_file(const std::string& path, std::string& out) override {
        return read_disk_file(path, out);
    }
    void play_effect(const std::string&) override {}
    void play_background_music(const std::string&) override {}
    Size visible_size() override { return {480, 800}; }
    double wall_clock_seconds() override { return 0; }

private:
    std::string dir_;
};

// A file that cannot be opened reads as "", so callers that must tell it from an empty file check
// that it exists.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

DataState read_data_dir(const std::string& dir) {
    DiskServices services(dir);
    DataState state;
    for (const std::string& mode : game_mode_ids()) {
        for (const char* slot : {"continue", "begin"}) {
            Slot& s = state.slots[mode + " " + slot];
            const std::string key = saved_game_key(mode, slot);
            s.present = fs::exists(fs::path(dir) / key);
            MorvekManager probe;
            probe.mode = mode;
            if (probe.of_load(slot)) s.start = SavedStart{probe.game_level, probe.score_current};
        }
        MorvekManager probe;
        probe.mode = mode;
        probe.of_load_max();
        state.best[mode] = probe.score_max;
    }
    for (const char* key : {"ib_music", "ib_sound"}) {
        const fs::path path = fs::path(dir) / key;
        if (!fs::exists(path)) continue;
        (std::string(key) == "ib_music" ? state.music : state.sound) = read_file(path) != "false";
    }
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (is_temp_file_name(name)) state.temp_files.push_back(name);
    }
    return state;
}

void SaveKnowledge::on_line(const std::string& line) {
    if (starts_with(line, "begin")) {
        begun = SavedStart{number(line, "level"), number(line, "score")};
        // The game has begun from a saved start, so whatever an earlier level left pending no
        // longer applies.
        pending.reset();
        return;
    }
    if (!starts_with(line, "level")) return;
    const std::string outcome = field(line, "outcome");
    const std::string then = field(line, "then");
    if (outcome == "won") {
        // A win is expected to save the next level with the score reached: level 4 won with 900
        // gives level 5 and 900. Going home unpaused without a win gives level 1 and 0, and other
        // endings leave pending alone.
        pending = SavedStart{number(line, "level") + 1, number(line, "score")};
    } else if (then == "home" && outcome != "paused") {
        pending = SavedStart{1, 0};
    }
}

std::string damaged_slots(const DataState& state) {
    std::string out;
    for (const auto& [name, slot] : state.slots) {
        if (slot.present && !slot.start) out += (out.empty() ? "" : ", ") + name;
    }
    return out.empty() ? out : "saved games that do not load: " + out;
}

std::string describe(const std::optional<SavedStart>& start) {
    if (!start) return "none";
    return "level " + std::to_string(start->level) + " score " + std::to_string(start->score);
}

void damage_slot(const std::string& dir, const std::string& mode, const std::string& slot,
                 unsigned how) {
    const fs::path path = fs::path(dir) / saved_game_key(mode, slot);
    const std::string text = read_file(path);
    std::string damaged;
    switch (how % 3) {
        case 0:
            damaged = text.substr(0, text.size() / 2);
            break;
        case 1:
            damaged = "";
            break;
        default:
            damaged = "[game_level]3[game_level]\r\n[row_count]999[row_count]\r\n";
            break;
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
}

std::string field(const std::string& line, const std::string& name) {
    std::istringstream in(line);
    std::string word;
    in >> word;  // the line's kind
    while (in >> word) {
        // Gives the word after the name: for "begin level 3 score 500", "level" gives "3". The
        // first word is skipped, so a line of kind "level" needs a separate "level" field. A name
        // that is missing or comes last gives "".
        if (word == name) return (in >> word) ? word : std::string();
    }
    return {};
}

int64_t number(const std::string& line, const std::string& name) {
    // A missing field becomes 0, as atoll gives 0 for empty text, so callers cannot tell it from a
    // real zero.
    return std::atoll(field(line, name).c_str());
}

bool starts_with(const std::string& line, const std::string& word) {
    // The space is part of the comparison, so "levels 3" does not start with "level", and neither
    // does a line that is just "level".
    return line.compare(0, word.size() + 1, word + " ") == 0;
}
