// The program's application objects, driven on the headless backend.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/director.h"
#include "engine/services/file_utils.h"
#include "engine/headless/headless_backend.h"
#include "placeholder_application.h"
#include "viewer_application.h"

namespace {

using Kind = engine::headless::AudioCall::Kind;

std::vector<Kind> music_calls(const engine::headless::HeadlessBackend& backend) {
    std::vector<Kind> kinds;
    for (const auto& call : backend.audio_calls()) {
        if (call.kind == Kind::play_music || call.kind == Kind::pause_music ||
            call.kind == Kind::resume_music || call.kind == Kind::stop_music) {
            kinds.push_back(call.kind);
        }
    }
    return kinds;
}

// A minimised game falls silent and still, and comes back playing.
TEST(PlaceholderApplication, BackgroundPausesMusicAndLoop) {
    engine::headless::HeadlessBackend backend;
    engine::FileUtils::instance().set_resource_root(std::string(MORVEK_SOURCE_DIR) + "/resources");
    app::PlaceholderApplication application;
    ASSERT_TRUE(application.did_finish_launching());
    backend.step_frame();
    engine::Director& director = engine::Director::instance();

    backend.go_background();
    EXPECT_FALSE(director.is_loop_running());
    backend.go_foreground();
    EXPECT_TRUE(director.is_loop_running());
    EXPECT_EQ(music_calls(backend),
              (std::vector<Kind>{Kind::play_music, Kind::pause_music, Kind::resume_music}));
}

}  // namespace
