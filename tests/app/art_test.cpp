// The pictures of docs/art that the program makes by script: drawn afresh headless on the
// accelerated renderer, the way they were taken, they must equal the committed ones pixel for
// pixel. A change of how things are drawn that a player would see shows here first.
// MORVEK_ART_UPDATE=1 writes the fresh pictures over the committed ones instead (after a
// change that is meant to be seen).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;

struct Art {
    const char* file;
    const char* size;
    const char* script;
};

// Seeded boards on the virtual clock: the same frames on every run.
constexpr Art kArt[] = {
    {"level_480x800.png", "480x800",
     "seed 3, until button_play2, tap button_play2, wait 0.6, tap button_play, wait 3, link 5"},
    {"start_loading_480x800.png", "480x800", "wait 0.3"},
    {"start_menu_480x800.png", "480x800", "until button_play1, wait 0.5"},
    {"level_pause_480x800.png", "480x800",
     "seed 5, until button_play1, tap button_play1, wait 0.6, tap button_play, wait 3, link 3, "
     "tap button_pause, wait 0.6"},
    // The keyboard's focus: on the first mode, then on the pause dialog's music switch.
    {"keys_menu_480x800.png", "480x800", "until button_play1, wait 1, key tab, wait 0.3"},
    {"keys_pause_480x800.png", "480x800",
     "seed 5, until button_play1, wait 1, key tab, key enter, wait 0.6, key tab, key space, "
     "wait 3, key p, wait 1, key tab, key tab, key tab, key tab, wait 0.3"},
    // Drawn from the twice-size set: the menu's clouds and the labels at a phone's full size.
    {"start_menu_1080x1920.png", "1080x1920", "until button_play1, wait 0.5"},
    {"level_mode3_1080x1920.png", "1080x1920",
     "seed 1, until button_play3, tap button_play3, wait 0.6, tap button_play, wait 3, link 10, "
     "wait 1"},
    // The board's cursor (Enter shows it, Enter selects, Right moves it) beside the selection.
    {"level_keys_480x800.png", "480x800",
     "seed 3, until button_play2, tap button_play2, wait 0.6, tap button_play, wait 3, link 5, "
     "wait 2, key enter, key enter, key right, wait 1"},
    {"level_keys_1080x1920.png", "1080x1920",
     "seed 1, until button_play3, tap button_play3, wait 0.6, tap button_play, wait 3, link 10, "
     "wait 2, key enter, key enter, key right, wait 1"},
};

struct Pixels {
    int width = 0;
    int height = 0;
    std::string rgba;
};

Pixels load(const fs::path& png) {
    Pixels p;
    SDL_Surface* read = IMG_Load(png.c_str());
    if (!read) return p;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(read);
    if (!rgba) return p;
    p.width = rgba->w;
    p.height = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
        p.rgba.append(static_cast<const char*>(rgba->pixels) + y * rgba->pitch,
                      static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return p;
}

class ArtTest : public ::testing::TestWithParam<Art> {
protected:
    morvek_testing::ScratchDir scratch{"morvek-art-"};
    const fs::path dir = scratch.path();
};

TEST_P(ArtTest, FreshPictureEqualsTheCommittedOne) {
    const Art& art = GetParam();
    const fs::path fresh = dir / art.file;
    const std::string command =
        std::string("SDL_AUDIODRIVER=dummy " MORVEK_PROGRAM " --headless --data-dir '") +
        (dir / "data").string() + "' --size " + art.size + " --screenshot '" + fresh.string() +
        "' --play '" + art.script + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const fs::path committed = fs::path(MORVEK_SOURCE_DIR) / "docs/art" / art.file;
    if (std::getenv("MORVEK_ART_UPDATE")) {
        fs::copy_file(fresh, committed, fs::copy_options::overwrite_existing);
        GTEST_SKIP() << "wrote " << committed;
    }
    const Pixels want = load(committed);
    const Pixels got = load(fresh);
    ASSERT_GT(want.width, 0) << committed;
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    std::size_t differing = 0;
    int worst = 0;
    for (std::size_t i = 0; i < want.rgba.size(); i += 4) {
        int most = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            most = std::max(most, std::abs(static_cast<unsigned char>(want.rgba[i + c]) -
                                           static_cast<unsigned char>(got.rgba[i + c])));
        }
        if (most) ++differing;
        worst = std::max(worst, most);
    }
    EXPECT_EQ(differing, 0u) << art.file << ": the largest difference is " << worst
                             << " of 255 (fresh picture kept in " << fresh << ")";
    if (differing) scratch.keep();  // to look at
}

INSTANTIATE_TEST_SUITE_P(Art, ArtTest, ::testing::ValuesIn(kArt),
                         [](const ::testing::TestParamInfo<Art>& p) {
                             std::string name = p.param.file;
                             name = name.substr(0, name.find('.'));
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
