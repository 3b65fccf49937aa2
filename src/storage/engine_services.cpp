// App services on the engine layer.

#include "engine/scene/director.h"
#include "engine/core/audio_engine.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "storage/app_services.h"

namespace {

class EngineServices : public AppServices {
public:
    std::string writable_directory() override {
        return engine::FileUtils::instance().writable_path();
    }

    bool read_file(const std::string& path, std::string& out) override {
        return read_disk_file(path, out);
    }

    void play_effect(const std::string& file) override {
        engine::AudioEngine::instance().play_effect(file, false, 1.0f, 0.0f, 1.0f);
    }

    void play_background_music(const std::string& file) override {
        engine::AudioEngine::instance().play_background_music(file, true);
    }

    Size visible_size() override {
        const engine::Size size = engine::Director::instance().visible_size();
        return {size.width, size.height};
    }

    void saved() override {
        if (engine::Backend* backend = engine::Director::instance().backend()) {
            backend->writable_files_changed();
        }
    }

    void warn(const std::string& message) override {
        engine::log_warning("storage", message);
    }

    double wall_clock_seconds() override {
        engine::Backend* backend = engine::Director::instance().backend();
        return backend ? backend->wall_clock_seconds() : 0.0;
    }
};

}  // namespace

AppServices& default_app_services() {
    static EngineServices services;
    return services;
}
