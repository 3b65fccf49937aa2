// App services for a build without the engine layer: plain files, no sound, no view.
#include <ctime>

#include "text/app_services.h"

namespace {

class StandaloneServices : public AppServices {
public:
    std::string writable_directory() override { return {}; }

    bool read_file(const std::string& path, std::string& out) override {
        return read_disk_file(path, out);
    }

    void play_effect(const std::string&) override {}
    void play_background_music(const std::string&) override {}
    Size visible_size() override { return {}; }
    double clock_seconds() override { return static_cast<double>(std::time(nullptr)); }
};

}  // namespace

AppServices& default_app_services() {
    static StandaloneServices services;
    return services;
}
