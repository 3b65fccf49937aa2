#include "engine/headless/headless_backend.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/draw/sprite.h"
#include "engine/draw/texture_cache.h"
#include "engine/engine_fixture.h"
#include "engine/layout/layout_loader.h"
#include "engine/scene/application.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "engine/core/audio_engine.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"

namespace engine::headless {
namespace {

// Appends v lowest byte first, the order BMP headers use: 54 becomes 54, 0, 0, 0.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// A 24-bit BMP of the given size: simple enough to write by hand, decoded by SDL2_image.
void write_bmp(const std::string& path, int width, int height) {
    // BMP rows are padded to a multiple of four bytes. A width of 5 needs 15 bytes, so (15 + 3) /
    // 4 * 4 gives 16.
    const int row = (width * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> b = {'B', 'M'};
    // The total file size counts the padded rows: 54 + 16 * 3 = 102 for a 5 by 3 picture.
    put32(b, static_cast<std::uint32_t>(54 + row * height));
    put32(b, 0);
    // Pixels start after the 14-byte file header and the 40-byte info header; a wrong offset would
    // make the decoder read header bytes as colour.
    put32(b, 54);
    put32(b, 40);
    put32(b, static_cast<std::uint32_t>(width));
    put32(b, static_cast<std::uint32_t>(height));
    put16(b, 1);
    put16(b, 24);
    // Compression, image size, the two resolutions and the two palette counts. Zero compression
    // means raw pixels, which also lets the image size stay zero.
    for (int i = 0; i < 6; ++i) put32(b, 0);
    b.resize(b.size() + static_cast<std::size_t>(row * height), 0x80);
    // The stream is a temporary, so it is closed when the statement ends and the whole file is on
    // disk before a test loads it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

class Headless : public ::testing::Test {
protected:
    Director& director() { return Director::instance(); }
    // Leaves the scene running with one frame already stepped, so a test that counts frames takes
    // its starting count after this call.
    void run_scene() {
        scene = Scene::create();
        director().run_with_scene(scene);
        backend.step_frame();
    }
    // Declared before the backend, so it is built first and destroyed last and covers the
    // backend's whole life.
    LogCapture log;
    HeadlessBackend backend;
    Scene* scene = nullptr;
};

TEST_F(Headless, ClockMovesOnlyWhenTold) {
    EXPECT_EQ(director().clock(), 0.0);
    backend.step_frames(60);
    EXPECT_NEAR(director().clock(), 1.0, 1e-9);
    backend.run_for(2.5);
    EXPECT_NEAR(director().clock(), 3.5, 1e-9);
    // At the default interval of 1/60 second, the 2.5 seconds above take 150 frames.
    EXPECT_EQ(director().frame_count(), 60u + 150u);
    backend.run_for(0.01);  // less than a frame: one short frame
    EXPECT_NEAR(director().clock(), 3.51, 1e-9);
}

TEST_F(Headless, RunForWithAnotherFrameInterval) {
    director().set_frame_interval(0.1);
    backend.run_for(1.0);
    // Ten additions of 0.1 in doubles end just below 1.0. The exact count therefore also rules out
    // an eleventh, tiny frame for the rounding remainder.
    EXPECT_EQ(director().frame_count(), 10u);
}

TEST_F(Headless, DecodesPicturesToLearnTheirSize) {
    // Resources are looked up in the writable directory from here on, so the picture written next
    // can be loaded by its bare name.
    FileUtils::instance().set_resource_root(backend.writable_directory());
    write_bmp(backend.writable_directory() + "pic.bmp", 5, 3);
    Texture* t = TextureCache::instance().add_image("pic.bmp");
    ASSERT_NE(t, nullptr);
    // The sides differ, so swapped width and height would be noticed.
    EXPECT_EQ(t->pixel_width(), 5);
    EXPECT_EQ(t->pixel_height(), 3);
    EXPECT_EQ(TextureCache::instance().add_image("pic.bmp"), t);  // cached
    EXPECT_EQ(Sprite::create("pic.bmp")->content_size(), (Size{5, 3}));
    t->set_alias_parameters();
    EXPECT_EQ(backend.texture_filter(t->handle()), TextureFilter::nearest);
}

TEST_F(Headless, DamagedOrMissingPictureLogsAndGivesNull) {
    FileUtils::instance().set_resource_root(backend.writable_directory());
    std::ofstream(backend.writable_directory() + "broken.png") << "not a picture";
    EXPECT_EQ(TextureCache::instance().add_image("broken.png"), nullptr);
    EXPECT_EQ(TextureCache::instance().add_image("missing.png"), nullptr);
    // One warning for each of the two failures, and below, no texture left behind by the one that
    // failed while decoding.
    EXPECT_EQ(log.warnings().size(), 2u);
    EXPECT_EQ(backend.live_texture_count(), 0u);
}

TEST_F(Headless, AudioCallsAreRecorded) {
    AudioEngine& audio = AudioEngine::instance();
    // Preloading is recorded as well and takes index 0, which is why the effect is looked up at
    // index 1 below.
    audio.preload_effect("music/combo0.mp3");
    const unsigned id = audio.play_effect("music/combo0.mp3", false, 1.5f, -0.5f, 0.8f);
    audio.stop_effect(id);
    audio.play_background_music("music/a.mp3");
    audio.play_background_music("music/b.mp3", false);
    audio.pause_background_music();
    EXPECT_FALSE(audio.is_background_music_playing());
    audio.resume_background_music();
    EXPECT_TRUE(audio.is_background_music_playing());
    audio.stop_background_music();

    const auto& calls = backend.audio_calls();
    // Preload, play, stop, two music starts, pause, resume and stop make eight. The two
    // is_background_music_playing queries leave no record.
    ASSERT_EQ(calls.size(), 8u);
    EXPECT_EQ(calls[1].kind, AudioCall::Kind::play_effect);
    EXPECT_EQ(calls[1].name, "music/combo0.mp3");
    EXPECT_FLOAT_EQ(calls[1].pitch, 1.5f);
    EXPECT_FLOAT_EQ(calls[1].pan, -0.5f);
    EXPECT_FLOAT_EQ(calls[1].gain, 0.8f);
    EXPECT_EQ(calls[2].id, id);
    // The first music call gave no loop argument and loops by default; the second passed false.
    EXPECT_TRUE(calls[3].loop);
    EXPECT_FALSE(calls[4].loop);
    EXPECT_EQ(backend.recorded_audio().current_music(), "music/b.mp3");  // kept loaded
    EXPECT_TRUE(backend.recorded_audio().is_preloaded("music/combo0.mp3"));
}

TEST_F(Headless, DrawsAreCountedAndInspectable) {
    run_scene();
    // Four bytes for each of 4 * 4 pixels, 64 in all.
    const std::vector<std::uint8_t> px(4 * 4 * 4, 255);
    Texture* t = TextureCache::instance().add_pixels("px", px.data(), 4, 4);
    for (int i = 0; i < 3; ++i) scene->add_child(Sprite::create_with_texture(t));
    const auto before = backend.submitted_frames();
    backend.step_frame();
    EXPECT_EQ(backend.submitted_frames(), before + 1);
    // The three sprites share one texture and are drawn with a single command. Each counts as one
    // primitive and brings four vertices, hence 12.
    EXPECT_EQ(backend.last_primitive_count(), 3u);
    EXPECT_EQ(backend.last_command_count(), 1u);
    EXPECT_EQ(backend.last_draw_list().vertices().size(), 12u);
}

// A resized window keeps the view and its layout but draws at its own pixel size: every
// point edge lands on a pixel edge at scale 2, and a window of another shape gets bars.
TEST_F(Headless, AResizedWindowDrawsTheSameViewAtItsPixelSize) {
    run_scene();
    const std::vector<std::uint8_t> px(4 * 4 * 4, 255);
    Texture* t = TextureCache::instance().add_pixels("px", px.data(), 4, 4);
    Sprite* line = Sprite::create_with_texture(t);
    line->set_anchor_point({0, 0});
    line->set_position({10, 20});
    line->set_scale_x(0.25f);  // one point wide, four tall
    scene->add_child(line);
    struct Case {
        Size pixels;
        float scale, bar_x, bar_y;
    };
    const Case cases[] = {{{480, 800}, 1, 0, 0},
                          {{960, 1600}, 2, 0, 0},
                          {{1100, 1600}, 2, 70, 0},   // wider: bars at the sides
                          {{480, 1000}, 1, 0, 100}};  // taller: above and below
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pixels.width) + "x" + std::to_string(c.pixels.height));
        backend.set_frame_pixels(c.pixels);
        backend.step_frame();
        EXPECT_EQ(director().visible_size(), (Size{480, 800})) << "the layout keeps its units";
        EXPECT_EQ(director().frame_scale(), c.scale);
        const DrawList& list = backend.last_draw_list();
        ASSERT_EQ(list.vertices().size(), 4u);
        const Vertex& lower_left = list.vertices()[0];
        const Vertex& upper_right = list.vertices()[2];
        EXPECT_EQ(lower_left.x, c.bar_x + 10 * c.scale);
        EXPECT_EQ(upper_right.x - lower_left.x, c.scale) << "one point, whole pixels wide";
        EXPECT_EQ(lower_left.y, c.bar_y + (800 - 20) * c.scale);
        EXPECT_EQ(lower_left.y - upper_right.y, 4 * c.scale);
        const DrawCommand& cmd = list.commands()[0];
        const bool bars = c.bar_x > 0 || c.bar_y > 0;
        EXPECT_EQ(cmd.clipped, bars) << "nothing reaches into the bars";
        if (bars) {
            EXPECT_EQ(cmd.clip,
                      (ClipRect{static_cast<int>(c.bar_x), static_cast<int>(c.bar_y),
                                static_cast<int>(480 * c.scale), static_cast<int>(800 * c.scale)}));
        }
    }
}

// Counts the background and foreground events it receives, and stops and restarts the director's
// loop with them as a real application would.
class RecordingApp : public Application {
public:
    bool did_finish_launching() override {
        Director& d = Director::instance();
        // A view that already exists is kept, so launching a second time on the same backend does
        // not replace it.
        if (!d.has_view()) d.create_view("My Game");
        set_animation_interval(1.0 / 60);
        return true;
    }
    void did_enter_background() override {
        Director::instance().stop_loop();
        AudioEngine::instance().pause_background_music();
        ++backgrounds;
    }
    void will_enter_foreground() override {
        Director::instance().start_loop();
        ++foregrounds;
    }
    int backgrounds = 0;
    int foregrounds = 0;
};

TEST_F(Headless, BackgroundAndForegroundReachTheApplication) {
    RecordingApp app;
    ViewAttributes wanted;
    wanted.depth_bits = 16;
    // Has to come before did_finish_launching, which creates the view; the depth is then read back
    // together with the title.
    director().set_view_attributes(wanted);
    ASSERT_TRUE(app.did_finish_launching());
    EXPECT_EQ(backend.view_attributes().title, "My Game");
    EXPECT_EQ(backend.view_attributes().depth_bits, 16);
    run_scene();

    int ticks = 0;
    // Call finishes at once, so the endless repeat runs it once per frame. That makes ticks a
    // count of the frames in which actions advanced.
    scene->run_action(RepeatForever::create(Call::create([&] { ++ticks; })));
    backend.go_background();
    EXPECT_EQ(app.backgrounds, 1);
    backend.step_frames(10);
    EXPECT_EQ(ticks, 0);  // the stopped loop advances nothing
    backend.go_foreground();
    backend.step_frames(2);
    EXPECT_EQ(app.foregrounds, 1);
    EXPECT_EQ(ticks, 2);
}

// The real-time loop, driven by the headless clock: launch, frames until quit, shutdown.
class QuittingApp : public RecordingApp {
public:
    bool did_finish_launching() override {
        RecordingApp::did_finish_launching();
        Scene* s = Scene::create();
        // The quit comes from an action, so it can only be requested once the loop steps the
        // scene. This is what proves that run got as far as a frame.
        s->run_action(Sequence::create(
            {Delay::create(0), Call::create([] { Director::instance().request_quit(); })}));
        Director::instance().run_with_scene(s);
        // The scene is already running when false is returned, so the failing case covers a launch
        // that gives up late.
        return launch_ok;
    }
    bool launch_ok = true;
};

TEST_F(Headless, ApplicationRunLoopsUntilQuitAndShutsDown) {
    QuittingApp app;
    EXPECT_EQ(app.run(backend), 0);
    EXPECT_TRUE(backend.has_view());
    EXPECT_GE(backend.submitted_frames(), 1u);
    EXPECT_EQ(director().scene_count(), 0u);

    QuittingApp failing;
    failing.launch_ok = false;
    EXPECT_EQ(failing.run(backend), 1);
    // Driven frame by frame, a failed launch leaves nothing running to step.
    EXPECT_FALSE(failing.begin(backend));
    EXPECT_FALSE(failing.running());
    const auto frames = director().frame_count();
    EXPECT_EQ(failing.frame(), 0.0);
    EXPECT_EQ(director().frame_count(), frames);
}

// The program's hooks: a per-frame callback that sees each frame's time, and a stop
// condition asked before every frame. Time spent in the background is not stepped.
TEST_F(Headless, ApplicationRunCallsTheFrameHookAndStopsWhenTold) {
    RecordingApp app;
    int frames = 0;
    double elapsed = 0;
    std::vector<double> dts;
    LoopHooks hooks;
    // The hook is still called in the background. Otherwise frame 8 would never be reached and
    // nothing would bring the application back.
    hooks.after_frame = [&](double dt) {
        ++frames;
        elapsed += dt;
        dts.push_back(dt);
        if (frames == 5) backend.go_background();
        if (frames == 8) backend.go_foreground();
    };
    hooks.should_stop = [&] { return frames == 31; };
    EXPECT_EQ(app.run(backend, hooks), 0);
    ASSERT_EQ(frames, 31);
    EXPECT_EQ(dts[0], 0.0);  // the first frame has nothing before it
    EXPECT_DOUBLE_EQ(dts[1], 1.0 / 60);
    EXPECT_EQ(dts[8], 0.0);  // back from the background: no catching up
    // Of the 31 calls, the first and the ninth carry no time, which leaves 29 of 1/60 second.
    EXPECT_NEAR(elapsed, 29.0 / 60, 1e-9);
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_EQ(director().scene_count(), 0u);  // shut down at the end
}

// A backend that started before the loop: the first frame covers that time (making the view,
// launching), up to the stall limit, so a timer set at launch fires when it is due.
TEST(HeadlessLoop, FirstFrameCoversTheTimeSinceTheBackendStarted) {
    struct EarlyBackend : HeadlessBackend {
        double head_start = 0;
        // Puts the start head_start seconds before the moment of the call and leaves the clock
        // itself alone.
        double start_monotonic_seconds() override { return monotonic_seconds() - head_start; }
    };
    // A head start of 0.2 passes through whole, while 5.0 is cut to the limit of 0.25. Each pass
    // builds its own backend.
    for (const auto& [head_start, first_dt] : {std::pair{0.2, 0.2}, {5.0, 0.25}}) {
        EarlyBackend early;
        early.head_start = head_start;
        RecordingApp app;
        std::vector<double> dts;
        LoopHooks hooks;
        hooks.after_frame = [&](double dt) { dts.push_back(dt); };
        // The second frame is needed to show that the head start is counted once and the normal
        // interval follows.
        hooks.should_stop = [&] { return dts.size() == 2; };
        EXPECT_EQ(app.run(early, hooks), 0);
        ASSERT_EQ(dts.size(), 2u);
        EXPECT_NEAR(dts[0], first_dt, 1e-9) << head_start;
        EXPECT_DOUBLE_EQ(dts[1], 1.0 / 60);
    }
}

TEST(HeadlessLifetime, OwnTemporaryWritableDirectoryGoesAway) {
    std::string dir;
    {
        HeadlessBackend backend;
        // Copied into a string outside the scope, because the path is needed after the backend is
        // gone.
        dir = FileUtils::instance().writable_path();
        EXPECT_TRUE(std::filesystem::is_directory(dir));
        EXPECT_EQ(Director::instance().backend(), &backend);
    }
    EXPECT_FALSE(std::filesystem::exists(dir));
    EXPECT_EQ(Director::instance().backend(), nullptr);
}

// What one test sets up (roots, directories, cached documents) is gone for the next, even
// when it stopped early.
TEST(HeadlessLifetime, GoingAwayResetsTheFileUtilitiesAndEveryCache) {
    // Lives outside both backends, so the two halves of the test use the same file on disk.
    const testing::TempDir temp;
    const std::string& dir = temp.path();
    const auto write_root = [&](const char* name) {
        std::ofstream(dir + "doc.csb") << R"({"root": {"name": ")" << name << R"("}})";
    };
    write_root("first");
    {
        HeadlessBackend backend;
        FileUtils::instance().set_resource_root(dir);
        FileUtils::instance().set_writable_path(dir + "saves");
        ViewAttributes attributes;
        attributes.depth_bits = 16;
        Director::instance().set_view_attributes(attributes);
        Node* root = load_layout("doc.csb");
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->name(), "first");
    }
    EXPECT_EQ(FileUtils::instance().resource_root(), "");
    EXPECT_EQ(FileUtils::instance().writable_path(), "");
    // The depth is back at its default of 24 from the 16 set above.
    EXPECT_EQ(Director::instance().view_attributes().depth_bits, 24);
    // Same path, other content: a document still cached from the first half would show up as the
    // name "first".
    write_root("second");
    {
        HeadlessBackend backend;
        EXPECT_NE(FileUtils::instance().writable_path(), dir + "saves/");
        // The resource root was reset, so the document is named by its full path this time.
        Node* root = load_layout(dir + "doc.csb");
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->name(), "second");  // read again, not the cached document
    }
}

// The director hands each backend on: the caches and the audio use the one installed and no
// other, and a backend going away takes its textures with it.
TEST(HeadlessLifetime, CachesAndAudioUseTheInstalledBackendOnly) {
    const std::uint8_t pixel[4] = {255, 0, 0, 255};
    {
        HeadlessBackend first;
        EXPECT_EQ(TextureCache::instance().backend(), &first);
        EXPECT_EQ(&AudioEngine::instance(), &first.recorded_audio());
        ASSERT_NE(TextureCache::instance().add_pixels("red", pixel, 1, 1), nullptr);
        EXPECT_EQ(first.live_texture_count(), 1u);
        Director::instance().shutdown();
        EXPECT_EQ(first.live_texture_count(), 0u);
        EXPECT_EQ(TextureCache::instance().size(), 0u);
        EXPECT_EQ(TextureCache::instance().backend(), &first);  // kept through a shutdown
    }
    EXPECT_EQ(TextureCache::instance().backend(), nullptr);
    {
        const LogCapture log;
        EXPECT_EQ(TextureCache::instance().add_pixels("red", pixel, 1, 1), nullptr);
        EXPECT_TRUE(log.contains("cannot be made from pixels"));
    }
    EXPECT_NE(dynamic_cast<SilentAudioEngine*>(&AudioEngine::instance()), nullptr);
    EXPECT_EQ(FileUtils::instance().writable_path(), "");

    HeadlessBackend second;
    EXPECT_EQ(TextureCache::instance().backend(), &second);
    EXPECT_EQ(&AudioEngine::instance(), &second.recorded_audio());
    ASSERT_NE(TextureCache::instance().add_pixels("red", pixel, 1, 1), nullptr);
    EXPECT_EQ(second.live_texture_count(), 1u);
}

TEST(HeadlessLifetime, VisibleSizeIsTheViewSize) {
    HeadlessOptions options;
    options.view_size = {320, 480};
    HeadlessBackend backend(options);
    EXPECT_EQ(Director::instance().visible_size(), (Size{320, 480}));
    // A new scene takes the view's size when created, without having to run first.
    EXPECT_EQ(Scene::create()->content_size(), (Size{320, 480}));
}

}  // namespace
}  // namespace engine::headless
