// A view that keeps its size: the resized window shows all of it between bars, taps land
// where the player sees them, and screenshots stay the view's size.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

#include "engine/core/draw_list.h"
#include "engine/scene/director.h"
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

TEST_F(KeptView, FramesAndScreenshotsKeepTheViewSize) {
    resize(400, 300);
    const Color4 c = kRed;
    const engine::Vertex v[4] = {{0, 300, c, 0, 1}, {200, 300, c, 1, 1}, {200, 0, c, 1, 0},
                                 {0, 0, c, 0, 0}};
    engine::DrawList list;
    list.add_quad(0, engine::BlendMode::normal, v);
    backend_->submit(list);
    backend_->present();
    engine::sdl::FramePixels frame;
    ASSERT_TRUE(backend_->read_pixels(frame));
    EXPECT_EQ(frame.width, 200);
    EXPECT_EQ(frame.height, 300);
    EXPECT_EQ(frame.at(0, 0), kRed);
    EXPECT_EQ(frame.at(199, 299), kRed);
    // The window: the view in the middle, black bars left and right.
    backend_->present();
    SDL_Renderer* r = backend_->renderer();
    auto window_pixel = [r](int x, int y) {
        std::uint8_t p[4] = {};
        const SDL_Rect one{x, y, 1, 1};
        SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, p, 4);
        return Color4{p[0], p[1], p[2], 255};
    };
    EXPECT_EQ(window_pixel(50, 150), (Color4{0, 0, 0, 255}));
    EXPECT_EQ(window_pixel(200, 150), kRed);
    EXPECT_EQ(window_pixel(350, 150), (Color4{0, 0, 0, 255}));
}

}  // namespace
