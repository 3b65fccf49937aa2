// The window's size as the director sees it, and the writable directory.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/director.h"
#include "engine/sdl/sdl_backend.h"
#include "engine/sdl/window_placement.h"
#include "scratch_dir.h"
#include "sdl_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::InputEvent;

// Runs SDL backends on the dummy video driver and checks the size they report and the writable
// directory they settle on. A size change or pushed SDL event takes effect when poll drains the
// queue, so the tests poll before they look at the director or the view. Environment variables and
// the current directory are process-wide; the directory tests set them before building a backend
// and restore them afterwards.
std::vector<InputEvent> poll(engine::sdl::SdlBackend& backend) {
    std::vector<InputEvent> events;
    backend.poll_events(events);
    return events;
}

engine::sdl::SdlOptions hidden_options() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    engine::sdl::SdlOptions options;
    options.window_size = {200, 300};
    options.hidden = true;
    options.software = true;
    options.virtual_clock = true;
    options.audio = false;
    return options;
}

TEST(SdlWindow, ResizeReachesTheDirectorAndTheYFlip) {
    auto backend = sdl_test::make_backend("dummy", true, {200, 300});
    if (!backend) GTEST_SKIP() << "no dummy video driver";
    SDL_SetWindowSize(SDL_RenderGetWindow(backend->renderer()), 240, 400);
    // This poll also empties the queue, so the next one returns just the click pushed below.
    poll(*backend);
    const engine::Size seen = engine::Director::instance().visible_size();
    EXPECT_EQ(seen.width, 240);
    EXPECT_EQ(seen.height, 400);

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    // Window y runs down and engine y runs up: 400 - 0 = 400, where the old height would give 300.
    e.button.y = 0;
    SDL_PushEvent(&e);
    const std::vector<InputEvent> events = poll(*backend);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].location.y, 400);  // the top edge of the new size
}

TEST(SdlWindow, NeverShrinksBelowTheMinimum) {
    engine::sdl::SdlOptions options = hidden_options();
    options.minimum_size = {120, 200};
    engine::sdl::SdlBackend backend(options);
    if (!backend.ok() || !engine::Director::instance().create_view("test")) GTEST_SKIP();
    SDL_SetWindowSize(SDL_RenderGetWindow(backend.renderer()), 10, 10);
    poll(backend);
    // The request for 10 x 10 ends at the minimum, 120 x 200, in both directions.
    EXPECT_EQ(backend.view_size().width, 120);
    EXPECT_EQ(backend.view_size().height, 200);
}

TEST(SdlWritableDirectory, GivenOneIsMadeAbsoluteAndCreated) {
    const morvek_testing::ScratchDir scratch;
    const fs::path base = fs::path(scratch.path()).parent_path();
    const fs::path was = fs::current_path();
    fs::current_path(base);
    engine::sdl::SdlOptions options = hidden_options();
    options.writable_directory = "saves/player";
    std::string dir;
    {
        engine::sdl::SdlBackend backend(options);
        dir = backend.writable_directory();
    }
    fs::current_path(was);
    EXPECT_EQ(dir, (base / "saves" / "player").string() + "/");
    EXPECT_TRUE(fs::is_directory(dir));
}

TEST(SdlWritableDirectory, PreferenceDirectoryEndsWithASeparator) {
    const morvek_testing::ScratchDir scratch;
    const fs::path home = scratch / "data-home";
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    std::string dir;
    {
        engine::sdl::SdlBackend backend(hidden_options());
        if (!backend.ok()) GTEST_SKIP();
        dir = backend.writable_directory();
    }
    unsetenv("XDG_DATA_HOME");
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    EXPECT_EQ(dir.rfind(home.string(), 0), 0u) << dir;
    EXPECT_TRUE(fs::is_directory(dir));
}

// A remembered window on the screens of today: one 1920x1080 screen, and one more to its
// right of 1280x1024; the smallest window is 120x200.
TEST(FitPlacement, KeepsWhatIsOnAScreenAndCentresTheRest) {
    using engine::sdl::ScreenArea;
    using engine::sdl::WindowPlacement;
    const std::vector<ScreenArea> two = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        const char* name;
        WindowPlacement wanted;
        std::vector<ScreenArea> screens;
        WindowPlacement expected;
    };
    const Case cases[] = {
        {"on the first screen", {100, 50, 480, 800, true, false}, two, {100, 50, 480, 800, true, false}},
        {"on the second screen", {2000, 100, 480, 800, true, true}, two, {2000, 100, 480, 800, true, true}},
        {"top edge below every screen", {100, 1070, 480, 800, true, false}, two, {720, 140, 480, 800, true, false}},
        {"above the screen", {100, -400, 480, 800, true, false}, two, {720, 140, 480, 800, true, false}},
        {"far right of both", {5000, 10, 480, 800, true, false}, two, {720, 140, 480, 800, true, false}},
        {"a screen that went away", {2000, 100, 480, 800, true, false}, {{0, 0, 1920, 1080}}, {720, 140, 480, 800, true, false}},
        {"only a sliver showing", {1900, 10, 480, 800, true, false}, {{0, 0, 1920, 1080}}, {720, 140, 480, 800, true, false}},
        {"dragged to 1x1", {10, 10, 1, 1, true, false}, two, {10, 10, 120, 200, true, false}},
        {"taller than any screen", {0, 0, 700, 3000, true, false}, two, {0, 0, 700, 1080, true, false}},
        {"never placed", {0, 0, 480, 800, false, false}, two, {0, 0, 480, 800, false, false}},
        {"no screens at all", {30, 30, 1, 1, true, false}, {}, {30, 30, 120, 200, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowPlacement got = engine::sdl::fit_placement(c.wanted, c.screens, 120, 200);
        EXPECT_EQ(got, c.expected) << got.x << "," << got.y << " " << got.width << "x" << got.height
                                   << " placed " << got.placed;
    }
}

// A remembered place off every screen opens centred at its size; F11 goes fullscreen (a key
// the game never sees) and back, and the place to remember stays the plain window's.
TEST(SdlWindow, RememberedPlaceOffEveryScreenIsCentredAndF11TogglesFullscreen) {
    engine::sdl::SdlOptions options = hidden_options();
    options.minimum_size = {120, 200};
    options.placement = engine::sdl::WindowPlacement{-90000, 40000, 300, 500, true, false};
    engine::sdl::SdlBackend backend(options);
    if (!backend.ok() || !engine::Director::instance().create_view("test")) GTEST_SKIP();
    SDL_Rect screen{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &screen), 0);
    const engine::sdl::WindowPlacement start = backend.placement();
    EXPECT_EQ(start.width, 300);
    EXPECT_EQ(start.height, 500);
    EXPECT_EQ(start.x, screen.x + (screen.w - 300) / 2);
    EXPECT_EQ(start.y, screen.y + (screen.h - 500) / 2);
    EXPECT_FALSE(start.fullscreen);

    auto press_f11 = [&] {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = SDLK_F11;
            SDL_PushEvent(&e);
        }
        return poll(backend);
    };
    EXPECT_TRUE(press_f11().empty());
    EXPECT_TRUE(backend.placement().fullscreen);
    EXPECT_EQ(backend.view_size().width, 300) << "the view keeps its shape, letterboxed";
    EXPECT_EQ(backend.view_size().height, 500);
    press_f11();
    const engine::sdl::WindowPlacement back = backend.placement();
    EXPECT_FALSE(back.fullscreen);
    EXPECT_EQ(back.width, 300);
    EXPECT_EQ(back.height, 500);
}

}  // namespace
