// A view that keeps its size: the resized window shows all of it between bars, drawn at the
// window's own pixels, and taps land where the player sees them.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

#include "engine/core/draw_list.h"
#include "engine/draw/sprite.h"
#include "engine/draw/texture_cache.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "engine/sdl/sdl_backend.h"

namespace {

using engine::Color4;
using engine::InputEvent;

constexpr Color4 kRed{255, 0, 0, 255};

std::vector<InputEvent> poll(engine::sdl::SdlBackend& backend) {
    std::vector<InputEvent> events;
    backend.poll_events(events);
    return events;
}

class KeptView : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        engine::sdl::SdlOptions options;
        options.window_size = {200, 300};
        options.minimum_size = {20, 20};
        options.hidden = true;
        options.software = true;
        options.virtual_clock = true;
        options.audio = false;
        options.keep_view_size = true;
        backend_.emplace(options);
        if (!backend_->ok() || !engine::Director::instance().create_view("test")) {
            GTEST_SKIP() << "no dummy video driver";
        }
    }

    void resize(int w, int h) {
        SDL_SetWindowSize(SDL_RenderGetWindow(backend_->renderer()), w, h);
        poll(*backend_);
    }

    // A press at window coordinates, mouse or finger (normalised to the window), as the engine
    // sees it.
    engine::Vec2 press(float x, float y, bool finger, float window_w, float window_h) {
        SDL_Event e{};
        if (finger) {
            e.type = SDL_FINGERDOWN;
            e.tfinger.x = x / window_w;
            e.tfinger.y = y / window_h;
        } else {
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(x);
            e.button.y = static_cast<int>(y);
        }
        SDL_PushEvent(&e);
        std::vector<InputEvent> events = poll(*backend_);
        // Let go, so the next press starts a touch.
        SDL_Event up = e;
        up.type = finger ? SDL_FINGERUP : SDL_MOUSEBUTTONUP;
        SDL_PushEvent(&up);
        poll(*backend_);
        return events.empty() ? engine::Vec2{-1, -1} : events[0].location;
    }

    std::optional<engine::sdl::SdlBackend> backend_;
};

TEST_F(KeptView, ResizedWindowsShowTheWholeViewAndMapTapsIntoIt) {
    struct Case {
        int w, h;                // the window
        float bar_x, bar_y;      // the bars' widths, left and top
        float scale;             // view points per window unit
    };
    // Wider: bars at the sides; the smallest: a quarter size; taller: bars above and below.
    const Case cases[] = {{400, 300, 100, 0, 1}, {50, 75, 0, 0, 4}, {200, 600, 0, 150, 1},
                          {200, 300, 0, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        resize(c.w, c.h);
        EXPECT_EQ(engine::Director::instance().visible_size(), (engine::Size{200, 300}));
        for (bool finger : {false, true}) {
            SCOPED_TRACE(finger ? "finger" : "mouse");
            // The view's lower left corner and its centre, where the player sees them.
            const float x0 = c.bar_x, y1 = c.bar_y + 300 / c.scale;
            const engine::Vec2 corner = press(x0 + 1, y1 - 1, finger, c.w, c.h);
            EXPECT_NEAR(corner.x, c.scale, 1.01f * c.scale);
            EXPECT_NEAR(corner.y, c.scale, 1.01f * c.scale);
            const engine::Vec2 centre =
                press(x0 + 100 / c.scale, c.bar_y + 150 / c.scale, finger, c.w, c.h);
            EXPECT_NEAR(centre.x, 100, c.scale);
            EXPECT_NEAR(centre.y, 150, c.scale);
        }
    }
}

// A larger window gets more pixels, not bigger ones: a shape one point wide is drawn two
// whole pixels wide at scale 2, nothing soft beside it, and nothing reaches into the bars.
TEST_F(KeptView, ALargerWindowIsDrawnAtItsOwnPixelsBetweenBars) {
    engine::Director& director = engine::Director::instance();
    engine::Scene* scene = engine::Scene::create();
    director.run_with_scene(scene);
    const std::vector<std::uint8_t> white(4 * 4 * 4, 255);
    engine::Texture* t = engine::TextureCache::instance().add_pixels("white", white.data(), 4, 4);
    auto bar = [&](float x, float width) {
        engine::Sprite* s = engine::Sprite::create_with_texture(t);
        s->set_anchor_point({0, 0});
        s->set_position({x, 100});
        s->set_scale(width / 4, 10.0f / 4);
        s->set_color({255, 0, 0});
        scene->add_child(s);
    };
    bar(50, 1);   // a line one point wide
    bar(-5, 10);  // reaching past the view's left edge
    const Color4 black{0, 0, 0, 255};
    struct Case {
        int w, h, bar_x;
    };
    for (const Case c : {Case{400, 600, 0}, Case{500, 600, 50}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        resize(c.w, c.h);
        director.step(1.0 / 60);
        EXPECT_EQ(director.visible_size(), (engine::Size{200, 300}));
        engine::sdl::FramePixels frame;
        ASSERT_TRUE(backend_->read_pixels(frame));
        EXPECT_EQ(frame.width, c.w) << "the window's pixels, bars included";
        EXPECT_EQ(frame.height, c.h);
        const int row = (300 - 105) * 2;
        const int x = c.bar_x + 100;
        EXPECT_EQ(frame.at(x - 1, row), black);
        EXPECT_EQ(frame.at(x, row), kRed);
        EXPECT_EQ(frame.at(x + 1, row), kRed);
        EXPECT_EQ(frame.at(x + 2, row), black);
        EXPECT_EQ(frame.at(c.bar_x, row), kRed) << "the view's first column";
        EXPECT_EQ(frame.at(c.bar_x + 9, row), kRed);
        EXPECT_EQ(frame.at(c.bar_x + 10, row), black);
        if (c.bar_x > 0) {
            EXPECT_EQ(frame.at(c.bar_x - 1, row), black) << "the bar stays black";
        }
    }
}

}  // namespace
