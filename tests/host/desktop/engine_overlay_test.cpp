#include "host/desktop/engine_overlay_presenter.h"

#include <gtest/gtest.h>

#include "engine/scene/director.h"
#include "engine/scene/event_listener.h"
#include "engine/core/file_utils.h"
#include "engine/headless/headless_backend.h"
#include "engine/scene/scene.h"
#include "engine/core/key_codes.h"
#include "engine/draw/sprite_frame_cache.h"
#include "engine/draw/sprite_atlas.h"
#include "engine/widgets/image_view.h"
#include "engine/widgets/text_bmfont.h"
#include "host/desktop/desktop_host.h"

namespace {

using engine::Director;

class EngineOverlayTest : public ::testing::Test {
protected:
    EngineOverlayTest() {
        scene = engine::Scene::create();
        Director::instance().run_with_scene(scene);
        backend.step_frame();
        // A game listener under the overlay: it must not see touches while the overlay shows.
        auto under = engine::TouchListener::create();
        under->on_began = [this](const engine::Touch&) {
            ++touches_below;
            // Claims the touch, as a game control would, after counting it.
            return true;
        };
        Director::instance().event_dispatcher().add_listener(under, scene);
        desktop.set_presenter(&presenter);
        desktop.set_demo_ads(true);
    }

    // Looked up afresh each time, so null means that the overlay has left the scene.
    engine::Node* overlay() const { return scene->child_by_name("host_overlay"); }

    // Declared first, so the engine is up before the other members are used and is taken down
    // after them.
    engine::headless::HeadlessBackend backend;
    engine::Scene* scene = nullptr;
    host::EngineOverlayPresenter presenter;
    host::DesktopHost desktop;
    int touches_below = 0;
};

TEST_F(EngineOverlayTest, AdPlaceholderCoversTheSceneForItsSecondsOnTheEngineClock) {
    desktop.call_void("of_show_full_ad_0");
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->local_z_order(), host::EngineOverlayPresenter::kOverlayZOrder);
    backend.step_frame();
    EXPECT_GT(Director::instance().draw_list().primitive_count(), 2u);  // backdrop, panel, text

    // Stops 0.1 s before the end, then runs 0.2 s more, so the closing is caught between the two
    // without relying on an exact frame.
    backend.run_for(host::DesktopHost::kAdSeconds - 0.1);
    EXPECT_NE(overlay(), nullptr);
    EXPECT_TRUE(desktop.overlay_open());
    backend.run_for(0.2);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FALSE(desktop.overlay_open());
}

TEST_F(EngineOverlayTest, TouchClosesTheOverlayAndNeverReachesTheGame) {
    desktop.call_void("of_vedio_play");
    backend.step_frame();
    backend.tap({240, 400});
    backend.step_frame();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FALSE(desktop.overlay_open());
    EXPECT_EQ(touches_below, 0);

    // The same tap in the same place now arrives, which proves that the zero above came from the
    // overlay and not from a dead listener.
    backend.tap({240, 400});
    EXPECT_EQ(touches_below, 1);
}

TEST_F(EngineOverlayTest, LeavingTheSceneClosesTheOverlay) {
    desktop.call_void("of_goole_show");
    backend.step_frame();
    // The overlay is neither touched nor timed out; it goes with its scene. The fixture's scene
    // pointer is stale afterwards, so the test asks the host instead of overlay().
    Director::instance().replace_scene(engine::Scene::create());
    backend.step_frame();
    EXPECT_FALSE(desktop.overlay_open());
    desktop.call_void("of_show_full_ad_1");  // a new one may show on the new scene
    EXPECT_TRUE(desktop.overlay_open());
}

TEST_F(EngineOverlayTest, TextUsesTheGameFontWhenTheResourcesHaveIt) {
    // The backend's reset at the end forgets the root.
    engine::FileUtils::instance().set_resource_root(MORVEK_SOURCE_DIR "/resources");
    desktop.call_void("of_show_full_ad_0");
    ASSERT_NE(overlay(), nullptr);
    // Only direct children are counted, and only bitmap font labels, so text drawn in another way
    // does not pass.
    std::size_t labels = 0;
    for (engine::Node* child : overlay()->children()) {
        if (dynamic_cast<engine::TextBMFont*>(child)) ++labels;
    }
    EXPECT_GE(labels, 1u);
}

// The best scores are read at the player's pace: they stay until a click, which goes no
// further, and the click after that reaches the game again.
TEST_F(EngineOverlayTest, BestScoresStayUntilDismissedAndSwallowTheClosingClick) {
    desktop.call_void("of_goole_show");
    backend.run_for(30);
    ASSERT_NE(overlay(), nullptr);
    backend.tap({100, 100});
    backend.step_frame();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FALSE(desktop.overlay_open());
    EXPECT_EQ(touches_below, 0);
    backend.tap({100, 100});
    EXPECT_EQ(touches_below, 1);
}

// Escape closes the overlay before it does anything else: the game's back handler under it
// does not hear it (it would pause or quit), and hears the next one.
TEST_F(EngineOverlayTest, BackKeyClosesTheOverlayAndGoesNoFurther) {
    int backs_below = 0;
    auto keys = engine::KeyListener::create();
    keys->on_key_released = [&](const engine::KeyEvent& key) { backs_below += key.code == engine::KeyCode::back; };
    Director::instance().event_dispatcher().add_listener(keys, scene);
    desktop.call_void("of_goole_show");
    backend.step_frame();
    backend.key(engine::KeyCode::back);
    backend.step_frame();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(backs_below, 0);
    backend.key(engine::KeyCode::back);
    EXPECT_EQ(backs_below, 1);
}

// An advertisement that ends by itself leaves the next tap to the game.
TEST_F(EngineOverlayTest, TapAfterAnAdEndedReachesTheGame) {
    desktop.call_void("of_show_full_ad_0");
    backend.run_for(host::DesktopHost::kAdSeconds + 0.1);
    ASSERT_EQ(overlay(), nullptr);
    backend.tap({240, 400});
    EXPECT_EQ(touches_below, 1);
}

// With the game's interface atlas loaded, the overlay is the game's own dialog: its dimmed
// backdrop, panel and close mark.
TEST_F(EngineOverlayTest, UsesTheGamesDialogArtAndCloseMark) {
    engine::FileUtils::instance().set_resource_root(MORVEK_SOURCE_DIR "/resources");
    ASSERT_GT(engine::load_sprite_frames("tex/ui_tex.plist"), 0u);
    desktop.call_void("of_goole_show");
    ASSERT_NE(overlay(), nullptr);
    std::vector<const engine::ImageView*> images;
    for (engine::Node* child : overlay()->children()) {
        if (auto* image = dynamic_cast<engine::ImageView*>(child)) images.push_back(image);
    }
    const char* const expected[] = {"dim.png", "panel_dialog.png", "btn_close.png"};
    ASSERT_EQ(images.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const engine::SpriteFrame* frame = engine::SpriteFrameCache::instance().find(expected[i]);
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(images[i]->frame().valid()) << expected[i];
        EXPECT_EQ(images[i]->frame().rect, frame->rect) << expected[i];
    }
}

}  // namespace
