// App services on the engine layer.
#include <filesystem>
#include <system_error>

#include "engine/services/audio_engine.h"
#include "engine/scene/director.h"
#include "engine/services/file_utils.h"
#include "text/app_services.h"

namespace {

// Holds no state of its own: the calls look up the engine singletons when they are made, so the
// object can exist before the engine is fully set up.
class EngineServices : public AppServices {
public:
    std::string writable_directory() override {
        return engine::FileUtils::instance().writable_path();
    }

    bool read_file(const std::string& path, std::string& out) override {
        // A missing file is the normal first run, not worth the reader's warning.
        std::error_code ec;
        // The error_code overload reports a failed lookup as false instead of throwing. A
        // directory is turned away too, and out keeps its old content.
        if (!std::filesystem::is_regular_file(path, ec)) return false;
        out = engine::FileUtils::instance().read_text(path);
        return true;
    }

    void play_effect(const std::string& file) override {
        engine::AudioEngine::instance().play_effect(file, false, 1.0f, 0.0f, 1.0f);
    }

    void play_background_music(const std::string& file) override {
        engine::AudioEngine::instance().play_background_music(file, true);
    }

    Size visible_size() override {
        // The engine has its own size type; copying the two fields keeps it out of the interface.
        const engine::Size size = engine::Director::instance().visible_size();
        return {size.width, size.height};
    }

    double clock_seconds() override {
        engine::Backend* backend = engine::Director::instance().backend();
        return backend ? backend->wall_clock_seconds() : 0.0;
    }
};

}  // namespace

AppServices& default_app_services() {
    // Built on the first call and shared by all later ones, so callers may keep the reference.
    static EngineServices services;
    return services;
}
