// Sound through SDL_mixer: the disk driver writes real samples that prove a sound played.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/sdl/sdl_audio.h"
#include "scratch_dir.h"
#include "sdl_fixture.h"

namespace {

namespace fs = std::filesystem;

// Gives an empty vector when the file cannot be opened, so a caller may poll before the driver has
// created it.
std::vector<char> read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An empty file and one filled with zero bytes both count as silence; a single other byte is
// enough to count as sound.
bool any_sound(const std::vector<char>& bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char b) { return b != 0; });
}

class DiskAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = scratch_ / "audio.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
        engine::FileUtils::instance().set_resource_root(sdl_test::kSource + "/resources");
        if (!audio_.open()) GTEST_SKIP() << "SDL has no disk audio driver";
    }
    void TearDown() override {
        audio_.close();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        engine::FileUtils::instance().reset();
        std::error_code ignored;
        fs::remove(file_, ignored);
    }

    // The driver's thread writes at the pace of playback; wait (bounded) for real samples.
    bool heard_something() {
        // Up to 100 looks with 30 ms between them give about 3 seconds before giving up; the loop
        // ends at the first sample that is not zero.
        for (int i = 0; i < 100; ++i) {
            if (any_sound(read_all(file_))) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        return false;
    }

    const morvek_testing::ScratchDir scratch_;
    fs::path file_;
    engine::sdl::SdlAudio audio_;
};

TEST_F(DiskAudioTest, EffectWritesSamples) {
    const unsigned id = audio_.play_effect("music/sound_succ.mp3", false, 1, 0, 1);
    // 0 is the id for "nothing was started", as the missing-sound test shows, so a real effect
    // must have another one.
    EXPECT_NE(id, 0u);
    EXPECT_EQ(audio_.cached_effect_count(), 1u);
    EXPECT_TRUE(heard_something());
    // The same effect again is decoded once.
    EXPECT_NE(audio_.play_effect("music/sound_succ.mp3", false, 1, 0.5f, 0.5f), id);
    EXPECT_EQ(audio_.cached_effect_count(), 1u);
}

TEST_F(DiskAudioTest, MusicLoopsPausesResumesStops) {
    // Looping keeps the music from running out during the bounded wait, which would make the later
    // playing checks depend on the track's length.
    audio_.play_background_music("music/music_menu.mp3", true);
    EXPECT_TRUE(audio_.is_background_music_playing());
    EXPECT_TRUE(heard_something());
    audio_.pause_background_music();
    EXPECT_FALSE(audio_.is_background_music_playing());
    audio_.resume_background_music();
    EXPECT_TRUE(audio_.is_background_music_playing());
    audio_.stop_background_music(false);
    EXPECT_FALSE(audio_.is_background_music_playing());
    audio_.play_background_music("music/music_menu.mp3", true);  // kept loaded
    EXPECT_TRUE(audio_.is_background_music_playing());
}

TEST_F(DiskAudioTest, MissingSoundIsOneWarningAndNothingPlays) {
    engine::LogCapture log;
    EXPECT_EQ(audio_.play_effect("music/no_such.mp3", false, 1, 0, 1), 0u);
    audio_.play_background_music("music/no_such.mp3", true);
    EXPECT_FALSE(audio_.is_background_music_playing());
    // One warning for the effect and one for the music, so each failed request reports itself
    // exactly once.
    EXPECT_EQ(log.warnings().size(), 2u);
    audio_.stop_effect(12345);  // unknown ids are harmless
}

// The attack: a FIFO in place of a sound and of the music. SDL's own open waited for a writer
// for ever; the loads run in a child so that a hang fails the test instead of stopping it.
TEST_F(DiskAudioTest, FifoInPlaceOfASoundIsRefusedAtOnce) {
    const fs::path fifo = file_.string() + ".fifo.mp3";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Loading only: the parent's mixing thread does not come across a fork.
        audio_.preload_effect(fifo.string());
        _exit(audio_.cached_effect_count() == 0 ? 0 : 1);
    }
    int status = 0;
    for (int i = 0; i < 200 && waitpid(child, &status, WNOHANG) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const bool hung = waitpid(child, &status, WNOHANG) == 0;
    if (hung) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    fs::remove(fifo);
    ASSERT_FALSE(hung) << "loading a FIFO as a sound hung";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(NoAudioDevice, IsAWarningThenSilence) {
    // SDL has no driver by this name, so open() must fail whatever hardware the machine has.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::LogCapture log;
    engine::sdl::SdlAudio audio;
    EXPECT_FALSE(audio.open());
    // Cleared right after open() so that the setting does not reach other tests in the same
    // process.
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_TRUE(log.contains("no audio device"));
    EXPECT_EQ(audio.play_effect("music/sound_succ.mp3", false, 1, 0, 1), 0u);
    audio.play_background_music("music/music_menu.mp3", true);
    audio.pause_background_music();
    audio.resume_background_music();
    audio.stop_background_music(true);
    audio.stop_all_effects();
    EXPECT_FALSE(audio.is_background_music_playing());
    // The count has not moved since open() failed: each call on a closed device does nothing and
    // adds no further warning.
    EXPECT_EQ(log.warnings().size(), 1u);
}

// Sets or clears variables for one test and puts them back after it.
class ScopedEnv {
public:
    void set(const char* name, const char* value) {
        if (!saved_.count(name)) {
            const char* was = std::getenv(name);
            saved_[name] = was ? std::optional<std::string>(was) : std::nullopt;
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        for (const auto& [name, value] : saved_)
            set(name.c_str(), value ? value->c_str() : nullptr);
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// What tells that sound can come out: a server's socket or a card's playback device, or a
// driver the user chose; capture devices, controls and sequencers do not.
TEST(SoundOutput, IsSeenOnlyWherePlaybackCanHappen) {
    const morvek_testing::ScratchDir scratch;
    struct Case {
        const char* name;
        std::vector<std::string> files;  // under the scratch directory
        const char* env_name = nullptr;
        bool present;
    };
    const Case cases[] = {
        {"nothing", {}, nullptr, false},
        {"controls and a sequencer", {"snd/controlC0", "snd/seq", "snd/timer"}, nullptr, false},
        {"a capture device", {"snd/pcmC0D0c"}, nullptr, false},
        {"a playback device", {"snd/pcmC1D3p"}, nullptr, true},
        {"PulseAudio", {"run/pulse/native"}, nullptr, true},
        {"PipeWire", {"run/pipewire-0"}, nullptr, true},
        {"a system-wide server", {"system/pulse"}, nullptr, true},
        {"OSS", {"dsp"}, nullptr, true},
        {"a chosen driver", {}, "SDL_AUDIODRIVER", true},
        {"a server named", {}, "PULSE_SERVER", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const morvek_testing::ScratchDir root;
        fs::create_directories(root / "snd");
        fs::create_directories(root / "run");
        for (const std::string& f : c.files) {
            fs::create_directories((root / f).parent_path());
            std::ofstream(root / f) << "";
        }
        ScopedEnv env;
        env.set("SDL_AUDIODRIVER", nullptr);
        env.set("PULSE_SERVER", nullptr);
        env.set("XDG_RUNTIME_DIR", (root / "run").c_str());
        if (c.env_name) env.set(c.env_name, "x");
        const engine::sdl::SoundPlaces places{(root / "snd").string(), (root / "dsp").string(),
                                              (root / "system/pulse").string()};
        EXPECT_EQ(engine::sdl::sound_output_present(places), c.present);
    }
}

// On a machine with no sound at all the open says one quiet line and leaves the sound
// library unasked, so none of its complaints reach the terminal.
TEST(NoAudioDevice, WithNoneToBeSeenTheOpenIsQuiet) {
    ScopedEnv env;
    env.set("SDL_AUDIODRIVER", nullptr);
    env.set("PULSE_SERVER", nullptr);
    const morvek_testing::ScratchDir run;
    env.set("XDG_RUNTIME_DIR", run.path().c_str());
    if (engine::sdl::sound_output_present()) GTEST_SKIP() << "this machine can play sound";
    engine::LogCapture log;
    ::testing::internal::CaptureStderr();
    engine::sdl::SdlAudio audio;
    const bool opened = audio.open();
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(opened);
    EXPECT_TRUE(log.warnings().empty());
    EXPECT_TRUE(log.contains("no sound device"));
    EXPECT_EQ(written.find("ALSA"), std::string::npos) << written;
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
}

}  // namespace
