// Layout documents on arbitrary bytes: parsing never crashes, a parsed timeline samples
// cleanly at any frame, and a document that parses is built into its node tree, which plays
// its timeline, updates and draws a few frames on the headless backend. Its names resolve
// against the shipped resources, so inserted layouts, atlases, fonts and pictures are real.
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/headless/headless_backend.h"
#include "engine/layout/layout_document.h"
#include "engine/layout/layout_loader.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "engine/core/log.h"

namespace {

struct Stage {
    Stage() {
        engine::set_log_sink([](auto, auto, auto) {});
        engine::headless::HeadlessOptions options;
        options.resource_root = MORVEK_SOURCE_DIR "/resources";
        backend = new engine::headless::HeadlessBackend(options);
        scene = engine::Scene::create();
        engine::Director::instance().run_with_scene(scene);
        backend->step_frame();
        file = backend->writable_directory() + "fuzz.csb";
    }
    // Kept for the whole run: the fuzzer ends the process without unwinding.
    engine::headless::HeadlessBackend* backend;
    engine::Scene* scene;
    std::string file;
};

void play(Stage& stage, std::string_view text) {
    engine::clear_layout_cache();  // the same file name holds a new document each time
    std::ofstream(stage.file, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    const engine::PlayingLayout playing = engine::play_layout(stage.file, 0, -1, true);
    if (!playing.root) return;
    stage.scene->add_child(playing.root);
    for (int i = 0; i < 3; ++i) stage.backend->step_frame();
    playing.timeline->play(0, -1, false);
    stage.backend->step(10.0);
    playing.root->remove_from_parent();
    stage.backend->step_frame();  // frees the tree
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Stage stage;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::LayoutDocument doc = engine::parse_layout_document(text, "fuzz");
    if (doc.empty()) return 0;
    if (doc.timeline) {
        for (const engine::TimelineTrack& track : doc.timeline->tracks) {
            for (int frame : {-1, 0, 1, doc.timeline->duration / 2, doc.timeline->duration + 1})
                (void)engine::sample_track(track, frame);
        }
    }
    play(stage, text);
    return 0;
}
