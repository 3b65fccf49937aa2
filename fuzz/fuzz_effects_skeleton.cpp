// Skeleton JSON and text atlas readers on arbitrary bytes. The input is split at the first
// separator line "=====": skeleton before, atlas after. An accepted pair is posed and animated.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/director.h"
#include "engine/headless/headless_backend.h"
#include "engine/scene/scene.h"
#include "engine/effects/skeleton_atlas.h"
#include "engine/effects/skeleton_data.h"
#include "engine/effects/skeleton_node.h"
#include "fuzz_effects_common.h"

// Silences the log once, then splits each input into skeleton JSON and atlas text and parses both,
// stopping there if the skeleton is empty. Otherwise a new scene replaces the last input's, a node
// takes over the parsed data, and up to four animations are set and queued on it. The headless
// backend, static and so shared between inputs, then steps four times before the draw list is
// built.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silence_effects_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view separator = "\n=====\n";
    const auto split = input.find(separator);
    // Without a separator split is npos, so substr takes the whole input as JSON and the atlas
    // text stays empty.
    const std::string_view json = input.substr(0, split);
    const std::string_view atlas_text = split == std::string_view::npos
                                            ? std::string_view()
                                            : input.substr(split + separator.size());
    engine::SkeletonData skeleton = engine::parse_skeleton_data(json, "fuzz.json");
    engine::SkeletonAtlas atlas = engine::parse_skeleton_atlas(atlas_text, "fuzz.atlas");
    if (skeleton.empty()) return 0;

    static engine::headless::HeadlessBackend backend;
    engine::Scene* scene = engine::Scene::create();
    engine::Director::instance().replace_scene(scene);
    // The names are copied out before the skeleton is moved into the node, because it can't be
    // read after that.
    std::vector<std::string> names;
    for (const auto& animation : skeleton.animations) names.push_back(animation.name);
    auto* node = engine::SkeletonNode::create_with_data(std::move(skeleton), std::move(atlas));
    scene->add_child(node);
    for (std::size_t i = 0; i < names.size() && i < 4; ++i) {
        node->set_animation(static_cast<int>(i), names[i], i % 2 == 0);
        node->add_animation(static_cast<int>(i), names[i], true, 0.1f);
    }
    for (int i = 0; i < 4; ++i) backend.step(0.3);
    engine::Director::instance().build_draw_list();
    return 0;
}
