// Loads arbitrary bytes as a saved game; the files come from memory, nothing touches disk.
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/morvek_manager.h"
#include "text/app_services.h"

namespace {

class MemoryServices : public AppServices {
public:
    std::string document;

    std::string writable_directory() override { return "/fuzz/"; }
    bool read_file(const std::string& path, std::string& out) override {
        out = path == "/fuzz/llk_save_continue_2_continue" ? document : "77";
        return true;
    }
    void play_effect(const std::string&) override {}
    void play_background_music(const std::string&) override {}
    Size visible_size() override { return {480.0f, 800.0f}; }
    double clock_seconds() override { return 0.0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MemoryServices services;
    AppServices::install(&services);
    services.document.assign(reinterpret_cast<const char*>(data), size);
    MorvekManager m;
    m.mode = "2";
    if (m.of_load("continue")) {
        // What the board code relies on after a load.
        if (m.row_count < 0 || m.row_count > MorvekManager::kMaxRows) __builtin_trap();
        if (m.screen_map.size() != static_cast<size_t>(m.row_count)) __builtin_trap();
        if (m.screen_symbol.size() != m.screen_map.size()) __builtin_trap();
        m.is_passed();
    }
    return 0;
}
