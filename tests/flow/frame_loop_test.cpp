// The game driven one frame at a time through the application's begin / frame / end, the way
// a browser page calls it once per animation frame: time passes between the calls, input
// arrives with the frame's poll, and no frame waits.
#include <gtest/gtest.h>

#include <deque>

#include "launch_fixture.h"
#include "scenes/layer_game.h"

namespace flow {
namespace {

// A page's view of the backend: its clock is the animation frame's timestamp, and clicks
// queue until the next frame polls them.
class PageBackend : public engine::headless::HeadlessBackend {
public:
    using HeadlessBackend::HeadlessBackend;

    double now = 0;  // seconds
    int waits = 0;
    std::deque<engine::InputEvent> queued;

    double monotonic_seconds() override { return now; }
    void wait_for_next_frame(double) override { ++waits; }
    void poll_events(std::vector<engine::InputEvent>& out) override {
        out.insert(out.end(), queued.begin(), queued.end());
        queued.clear();
    }

    void click(engine::Vec2 point) {
        for (auto type : {engine::InputEvent::Type::touch_began,
                          engine::InputEvent::Type::touch_ended}) {
            engine::InputEvent e;
            e.type = type;
            e.location = point;
            queued.push_back(e);
        }
    }
};

class FrameLoopTest : public LaunchTest {
protected:
    void SetUp() override {
        LaunchTest::SetUp();
        engine::headless::HeadlessOptions options;
        options.resource_root = resources;
        options.writable_directory = data_dir;
        page.emplace(options);
        engine::FileUtils::instance().set_writable_path(data_dir);
        morvek_native_init(nullptr);
        application = morvek_native_application();
        ASSERT_NE(application, nullptr);
    }

    void TearDown() override {
        if (application) application->end();
        morvek_native_release();
        page.reset();
        LaunchTest::TearDown();
    }

    // The page's animation frames, 1/60 s apart, until done() holds; false after `limit` s.
    bool frames_until(const std::function<bool()>& done, double limit = 10) {
        for (double start = page->now; !done(); ) {
            if (page->now - start > limit) return false;
            page->now += 1.0 / 60;
            application->frame();
        }
        return true;
    }

    void click(const char* name) {
        engine::Node* node = find(name);
        ASSERT_NE(node, nullptr) << name;
        const engine::Size size = node->content_size();
        page->click(node->convert_to_world_space({size.width / 2, size.height / 2}));
    }

    LayerGame* game_layer() const { return dynamic_cast<LayerGame*>(find("layer_game_current")); }

    std::optional<PageBackend> page;
    MorvekApplication* application = nullptr;
};

TEST_F(FrameLoopTest, APageReachesALevelFrameByFrame) {
    ASSERT_TRUE(application->begin(*page));
    EXPECT_TRUE(application->running());
    EXPECT_TRUE(page->has_view());
    ASSERT_TRUE(frames_until([&] { return find("button_play1") != nullptr; }));

    click("button_play1");
    ASSERT_TRUE(frames_until([&] { return find("button_play") != nullptr; }));
    click("button_play");
    ASSERT_TRUE(frames_until([&] { return game_layer() && game_layer()->is_playing(); }));
    EXPECT_EQ(page->waits, 0) << "a frame waited";

    // A long gap (a hidden tab) is one capped step, not a fast-forward.
    page->now += 30;
    EXPECT_DOUBLE_EQ(application->frame(), 0.25);

    engine::Director::instance().request_quit();
    EXPECT_FALSE(application->running());
    application->end();
    EXPECT_EQ(engine::Director::instance().scene_count(), 0u);
    EXPECT_EQ(application->frame(), 0.0);  // after the end a frame does nothing
    application->end();                     // and a second end is harmless
}

}  // namespace
}  // namespace flow
