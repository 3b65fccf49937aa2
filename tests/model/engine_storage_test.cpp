// Settings, sound and saved games through the engine layer's own services.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/engine_fixture.h"
#include "engine/core/file_utils.h"
#include "engine/headless/headless_backend.h"
#include "model/morvek_manager.h"

namespace {

// A file that cannot be opened reads as empty text. Binary mode keeps the bytes as they were
// written.
std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EngineStorage, SettingsSoundAndSavesUseTheEngine) {
    engine::headless::HeadlessOptions options;
    options.view_size = {720, 1280};
    engine::headless::HeadlessBackend backend(options);
    const std::string dir = backend.writable_directory();
    ASSERT_FALSE(dir.empty());
    // Has to be on disk before of_init_app_data reads the settings. The temporary stream closes at
    // the end of this statement. No music setting is written, so music shows its default, on.
    std::ofstream(dir + "ib_sound", std::ios::binary) << "false";

    MorvekManager m;
    m.of_init_app_data();
    EXPECT_FLOAT_EQ(m.scale_ui, 1.5f);
    EXPECT_FLOAT_EQ(m.scale_y, 1.6f);
    EXPECT_TRUE(m.is_music_on);
    EXPECT_FALSE(m.is_sound_on);

    // Sound is still off, so this call must leave no trace: of the three play calls only two reach
    // the backend, music first.
    m.play_sound("music/combo0.ogg");
    m.play_music("music/music_menu.ogg");
    m.is_sound_on = true;
    m.play_sound("music/combo0.ogg");
    const auto& calls = backend.audio_calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, engine::headless::AudioCall::Kind::play_music);
    // The names are passed as .ogg but reach the backend as .mp3. Music loops and an effect does
    // not.
    EXPECT_EQ(calls[0].name, "music/music_menu.mp3");
    EXPECT_TRUE(calls[0].loop);
    EXPECT_EQ(calls[1].kind, engine::headless::AudioCall::Kind::play_effect);
    EXPECT_EQ(calls[1].name, "music/combo0.mp3");
    EXPECT_FALSE(calls[1].loop);
    EXPECT_FLOAT_EQ(calls[1].gain, 1.0f);

    m.of_init_model("1");
    EXPECT_EQ(m.row_count, 8);
    // A new game writes its opening state twice, so the two files have to agree until a move is
    // made.
    EXPECT_EQ(file_text(dir + "llk_save_continue_1_begin"),
              file_text(dir + "llk_save_continue_1_continue"));
    m.score_max = 321;
    m.of_save_max();
    EXPECT_EQ(file_text(dir + "llk_save_max_1"), "321");
}

// A writable directory given relative to the working directory (as --data-dir may give
// it) is read where it was written, not under the resource root.
TEST(EngineStorage, RelativeWritableDirectoryReadsWhatWasWritten) {
    namespace fs = std::filesystem;
    const engine::testing::TempDir temp;
    ASSERT_FALSE(temp.path().empty());
    const fs::path root = temp.path();
    // The resource root gets a saves directory of its own, so a read that looked there would find
    // the directory but not the file.
    fs::create_directories(root / "resources" / "saves");
    // Declared after temp and so destroyed before it: the directory still exists when this object
    // goes.
    const engine::testing::EngineResetOnExit reset;
    engine::FileUtils::instance().set_resource_root((root / "resources").string());
    {
        engine::headless::HeadlessOptions options;
        options.writable_directory = fs::relative(root / "saves").string();
        fs::create_directories(root / "saves");
        engine::headless::HeadlessBackend backend(options);
        PF::save_string("llk_save_max_1", "42");
        // Reads the file by its absolute path, which proves where the write went before
        // PF::read_string is asked for it.
        EXPECT_EQ(file_text((root / "saves" / "llk_save_max_1").string()), "42");
        EXPECT_EQ(PF::read_string("llk_save_max_1"), "42");
    }
}

}  // namespace
