// The remembered window: written and read back, and a damaged file is no window at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "scratch_dir.h"
#include "window_state.h"

namespace {

namespace fs = std::filesystem;
using engine::sdl::WindowPlacement;

TEST(WindowState, WrittenThenReadBack) {
    const morvek_testing::ScratchDir dir;
    const std::string data = dir.path();
    EXPECT_FALSE(app::read_window_state(data));
    const WindowPlacement p{-20, 35, 540, 900, true, true};
    ASSERT_TRUE(app::write_window_state(data, p));
    EXPECT_EQ(app::read_window_state(data), p);
}

TEST(WindowState, DamagedTextIsNoWindow) {
    const char* const damaged[] = {
        "",
        "not json",
        "[1, 2, 3, 4]",
        R"({"x": 1, "y": 2, "width": 480, "height": 800})",
        R"({"x": 1, "y": 2, "width": 480, "height": 800, "fullscreen": 1})",
        R"({"x": 1, "y": 2, "width": 0, "height": 800, "fullscreen": false})",
        R"({"x": 1, "y": 2, "width": 480, "height": -800, "fullscreen": false})",
        R"({"x": 1e300, "y": 2, "width": 480, "height": 800, "fullscreen": false})",
        R"({"x": 99999999999, "y": 2, "width": 480, "height": 800, "fullscreen": false})",
        R"({"x": 1, "y": 2, "width": 100000, "height": 800, "fullscreen": false})",
        R"({"x": "1", "y": 2, "width": 480, "height": 800, "fullscreen": false})",
        "{\"x\": 1, \"y\": 2, \"width\": 480, \"height\": 800, \"fullscreen\": false",
    };
    for (const char* text : damaged) {
        EXPECT_FALSE(app::parse_window_state(text)) << text;
    }
    EXPECT_EQ(app::parse_window_state(
                  R"({"x": 1, "y": 2, "width": 480, "height": 800, "fullscreen": false})"),
              (WindowPlacement{1, 2, 480, 800, true, false}));
}

}  // namespace
