// The resource viewer's scenes, drawn on the headless backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/headless/headless_backend.h"
#include "engine/scene/director.h"
#include "view_kind.h"
#include "viewer_scene.h"

namespace {

// Shows two effect layouts in turn on a 480 by 800 headless view and checks that their drawing is
// centred. Each becomes the running scene and plays for thirty frames, then the vertices in the
// director's draw list are measured, since the layouts have no size of their own to go by.
struct Box {
    float left = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    float top = std::numeric_limits<float>::max();
    float bottom = std::numeric_limits<float>::lowest();
};

Box drawn_box(const engine::DrawList& list) {
    // Starts inside out, so the first vertex sets all four sides. With no vertices left stays
    // greater than right, which the caller's ASSERT_LT reports as nothing drawn.
    Box b;
    for (const engine::Vertex& v : list.vertices()) {
        b.left = std::min(b.left, v.x);
        b.right = std::max(b.right, v.x);
        b.top = std::min(b.top, v.y);
        b.bottom = std::max(b.bottom, v.y);
    }
    return b;
}

// Effects have no size and draw around their root: they show in the middle, not a quarter
// of them in a corner.
TEST(Viewer, LayoutWithoutASizeIsCentred) {
    engine::headless::HeadlessOptions options;
    options.view_size = {480, 800};
    options.resource_root = std::string(MORVEK_SOURCE_DIR) + "/resources";
    engine::headless::HeadlessBackend backend(options);
    engine::Director& director = engine::Director::instance();
    ASSERT_TRUE(director.create_view("viewer"));
    for (const char* file : {"csb_effect1/effect_frame.csb", "csb_ui1/ad_target/effect_lihe.csb"}) {
        engine::Scene* scene = app::build_viewer_scene(file, app::ViewKind::layout);
        ASSERT_NE(scene, nullptr) << file;
        director.run_with_scene(scene);
        backend.step_frames(30);
        const Box box = drawn_box(director.draw_list());
        ASSERT_LT(box.left, box.right) << file << " drew nothing";
        // The middle of the view is (240, 400); 24 points of slack allow for an effect that is not
        // quite symmetrical.
        EXPECT_NEAR((box.left + box.right) / 2, 240, 24) << file;
        EXPECT_NEAR((box.top + box.bottom) / 2, 400, 24) << file;
    }
}

}  // namespace
