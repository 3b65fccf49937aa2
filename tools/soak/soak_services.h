#pragma once
// App services for the soak: a fresh temporary writable directory, a set visible size and
// a set clock (which seeds the board generator), no sound. Installed for its lifetime.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "text/app_services.h"

class SoakServices : public AppServices {
public:
    SoakServices(Size size, double clock) : size_(size), clock_(clock) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "morvek-soak-XXXXXX").string();
        dir_ = mkdtemp(pattern.data()) ? pattern : std::string();
        AppServices::install(this);
    }
    ~SoakServices() override {
        AppServices::install(nullptr);
        // A failing run exits without coming here, so its files stay for a look.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    SoakServices(const SoakServices&) = delete;
    SoakServices& operator=(const SoakServices&) = delete;

    std::string writable_directory() override { return dir_.empty() ? dir_ : dir_ + "/"; }
    bool read_file(const std::string& path, std::string& out) override {
        return read_disk_file(path, out);
    }
    void play_effect(const std::string&) override {}
    void play_background_music(const std::string&) override {}
    Size visible_size() override { return size_; }
    double clock_seconds() override { return clock_; }

    void set_clock(double seconds) { clock_ = seconds; }
    bool ok() const { return !dir_.empty(); }
    const std::string& dir() const { return dir_; }
    std::string path(const std::string& key) const { return dir_ + "/" + key; }
    std::string get(const std::string& key) const {
        std::ifstream in(path(key), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void put(const std::string& key, const std::string& text) const {
        std::ofstream(path(key), std::ios::binary | std::ios::trunc) << text;
    }

private:
    Size size_;
    double clock_;
    std::string dir_;
};
