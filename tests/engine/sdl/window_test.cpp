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
    const fs::path base =
        fs::path(::testing::TempDir()) / ("morvek_writable_" + std::to_string(getpid()));
    fs::remove_all(base);
    fs::create_directories(base);
    const fs::path was = fs::current_path();
    // A relative writable directory is resolved against the current one, so the switch comes
    // before the backend is built. The expected result is base, then saves/player, then a closing
    // slash.
    fs::current_path(base);
    engine::sdl::SdlOptions options = hidden_options();
    options.writable_directory = "saves/player";
    std::string dir;
    {
        engine::sdl::SdlBackend backend(options);
        dir = backend.writable_directory();
    }
    // Goes back before the checks: dir has to work from another current directory, and base is
    // about to be deleted.
    fs::current_path(was);
    EXPECT_EQ(dir, (base / "saves" / "player").string() + "/");
    EXPECT_TRUE(fs::is_directory(dir));
    fs::remove_all(base);
}

TEST(SdlWritableDirectory, PreferenceDirectoryEndsWithASeparator) {
    const fs::path home =
        fs::path(::testing::TempDir()) / ("morvek_pref_" + std::to_string(getpid()));
    // Set before the backend exists, so that the preference directory is looked up below this
    // test's own folder.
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
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(dir.rfind(home.string(), 0), 0u) << dir;
    EXPECT_TRUE(fs::is_directory(dir));
    fs::remove_all(home);
}

}  // namespace
