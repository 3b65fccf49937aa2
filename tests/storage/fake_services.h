#pragma once
// App services for tests: a fresh temporary writable directory, recorded sound, a set
// visible size and clock. Installed for the fake's lifetime.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "storage/app_services.h"
#include "storage/storage_fault.h"

class FakeServices : public AppServices {
public:
    FakeServices() {
        std::string pattern = (std::filesystem::temp_directory_path() / "morvek-XXXXXX").string();
        dir = mkdtemp(pattern.data()) ? pattern : std::string();
        AppServices::install(this);
    }
    ~FakeServices() override {
        AppServices::install(nullptr);
        set_write_fault(WriteFault::none);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;

    std::string writable_directory() override { return writable.empty() ? dir + "/" : writable; }
    bool read_file(const std::string& path, std::string& out) override {
        return read_disk_file(path, out);
    }
    void play_effect(const std::string& file) override { effects.push_back(file); }
    void play_background_music(const std::string& file) override { music.push_back(file); }
    Size visible_size() override { return size; }
    double wall_clock_seconds() override { return clock; }
    void warn(const std::string& message) override { warnings.push_back(message); }

    std::string path(const std::string& key) const { return dir + "/" + key; }
    void put(const std::string& key, const std::string& text) const {
        std::ofstream(path(key), std::ios::binary) << text;
    }
    std::string get(const std::string& key) const {
        std::ifstream in(path(key), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool has(const std::string& key) const { return std::filesystem::exists(path(key)); }

    std::string dir;
    std::string writable;  // overrides dir + "/" when set
    std::vector<std::string> effects;
    std::vector<std::string> music;
    std::vector<std::string> warnings;
    Size size{480.0f, 800.0f};
    double clock = 0.0;
};
