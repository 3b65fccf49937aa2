// Particle systems on the virtual clock: emission, life, duration, removal and drawing.
#include "engine/effects/particle_system.h"

#include <algorithm>
#include <string>

#include "engine/draw/texture.h"
#include "engine/draw/texture_cache.h"
#include "engine/effects/particle_batch_node.h"
#include "engine/scene/retained.h"
#include "engine/core/file_utils.h"
#include "engine_fixture.h"

namespace engine::testing {
namespace {

const std::string fixtures = std::string(MORVEK_SOURCE_DIR) + "/tests/engine/fixtures/";

// 8 particles a second (max 8, life 1 s), emitting for 2 s: steps of 1/8 s are exact.
EmitterConfig burst() {
    EmitterConfig c;
    c.max_particles = 8;
    c.life = {1, 0};
    c.duration = 2;
    c.start_size = {10, 0};
    return c;
}

class Particles : public EngineTest {
protected:
    Texture* texture(const char* file = "effects_particle.png") {
        return TextureCache::instance().add_image(fixtures + file);
    }

    // Quads the running scene draws with the given blend.
    std::size_t quads(BlendMode blend) {
        std::size_t indices = 0;
        for (const DrawCommand& c : director().build_draw_list().commands()) {
            if (c.blend == blend) indices += c.index_count;
        }
        return indices / 6;
    }
};

TEST_F(Particles, CountFollowsRateLifeAndDurationThenRemovesItself) {
    ParticleSystem* system = ParticleSystem::create_with_config(burst());
    system->set_auto_remove_on_finish(true);
    scene->add_child(system);
    const Retained<ParticleSystem> hold(system);

    // step: particles alive after it
    const std::pair<int, int> expected[] = {{1, 1},  {4, 4},  {8, 8}, {9, 8},
                                            {16, 8}, {17, 7}, {23, 1}};
    int done = 0;
    for (const auto& [step, count] : expected) {
        for (; done < step; ++done) backend.step(0.125);
        EXPECT_EQ(system->particle_count(), count) << "after step " << step;
        EXPECT_EQ(system->parent(), scene) << "after step " << step;
    }
    EXPECT_FALSE(system->is_active());
    backend.step(0.125);  // the last particle dies
    EXPECT_TRUE(system->is_finished());
    EXPECT_EQ(system->parent(), nullptr);
    EXPECT_EQ(scene->child_count(), 0u);
}

TEST_F(Particles, InfiniteDurationKeepsEmittingAndStopLetsParticlesDie) {
    EmitterConfig c = burst();
    c.duration = -1;
    ParticleSystem* system = ParticleSystem::create_with_config(c);
    system->set_auto_remove_on_finish(true);
    scene->add_child(system);
    const Retained<ParticleSystem> hold(system);
    backend.run_for(30);
    // Births every 7.5 frames of 1/60 s: 7 or 8 alive, depending on the frame.
    EXPECT_GE(system->particle_count(), 7);
    EXPECT_LE(system->particle_count(), 8);
    EXPECT_TRUE(system->is_active());
    system->stop_system();
    backend.run_for(0.5);
    EXPECT_GT(system->particle_count(), 0);
    backend.run_for(0.6);
    EXPECT_EQ(system->parent(), nullptr);
}

TEST_F(Particles, ResetAndLoweredTotalTakeEffectAtOnce) {
    EmitterConfig c = burst();
    c.duration = -1;
    ParticleSystem* system = ParticleSystem::create_with_config(c);
    scene->add_child(system);
    for (int i = 0; i < 6; ++i) backend.step(0.125);
    ASSERT_EQ(system->particle_count(), 6);
    system->set_total_particles(3);
    EXPECT_EQ(system->particle_count(), 3);
    backend.step(0.125);
    EXPECT_EQ(system->particle_count(), 3);
    system->reset_system();
    EXPECT_EQ(system->particle_count(), 0);
    backend.step(0.125);
    EXPECT_EQ(system->particle_count(), 1);
}

TEST_F(Particles, EmitterFileDrawsAdditiveQuadsWithItsTexture) {
    ParticleSystem* system = ParticleSystem::create(fixtures + "effects_emitter.plist");
    scene->add_child(system);
    EXPECT_FLOAT_EQ(system->position().x, 160);  // sourcePosition places it
    ASSERT_NE(system->texture(), nullptr);
    EXPECT_EQ(system->texture()->key(), texture()->key());
    EXPECT_EQ(system->blend_mode(), BlendMode::additive);
    backend.run_for(0.25);
    ASSERT_GT(system->particle_count(), 0);
    EXPECT_EQ(quads(BlendMode::additive), static_cast<std::size_t>(system->particle_count()));
    EXPECT_EQ(quads(BlendMode::normal), 0u);
    const DrawCommand& command = director().build_draw_list().commands().front();
    EXPECT_EQ(command.texture, system->texture()->handle());
}

TEST_F(Particles, ResourceNamesResolveTheTextureBesideTheList) {
    FileUtils& files = FileUtils::instance();
    files.set_resource_root(std::string(MORVEK_SOURCE_DIR) + "/tests/engine");
    ParticleSystem* system = ParticleSystem::create("fixtures/effects_emitter.plist");
    const std::string beside = files.full_path("fixtures/effects_particle.png");
    ASSERT_NE(system->texture(), nullptr);
    EXPECT_EQ(system->texture()->key(), beside);
}

TEST_F(Particles, TextureNamesLeavingTheResourcesAreRefused) {
    warnings_expected = true;
    for (const char* name : {"../fixtures/effects_particle.png", "/etc/passwd"}) {
        log.clear();
        EmitterConfig c = burst();
        c.texture_file = name;
        c.source_file = fixtures + "effects_emitter.plist";
        EXPECT_EQ(ParticleSystem::create_with_config(c)->texture(), nullptr) << name;
        EXPECT_EQ(log.warnings().size(), 1u) << name;
    }
}

TEST_F(Particles, TextureRectRestrictsTheQuadsToIt) {
    Texture* sheet = texture("effects_skeleton.png");  // 64 x 64
    ASSERT_NE(sheet, nullptr);
    struct Row {
        bool rotated;
        float u_lo, u_hi, v_lo, v_hi;
    };
    // {16, 8, 32, 16}: u from 0.25 to 0.75, v from 0.125 to 0.375 (rotated: 16 wide, 32 high).
    for (const Row& row :
         {Row{false, 0.25f, 0.75f, 0.125f, 0.375f}, Row{true, 0.25f, 0.5f, 0.125f, 0.625f}}) {
        ParticleSystem* system = ParticleSystem::create_with_config(burst());
        system->set_texture_rect(sheet, {{16, 8}, {32, 16}}, row.rotated);
        scene->add_child(system);
        backend.step(0.125);
        const DrawList& list = director().build_draw_list();
        ASSERT_EQ(list.vertices().size(), 4u);
        float u_lo = 1, u_hi = 0, v_lo = 1, v_hi = 0;
        for (const Vertex& v : list.vertices()) {
            u_lo = std::min(u_lo, v.u), u_hi = std::max(u_hi, v.u);
            v_lo = std::min(v_lo, v.v), v_hi = std::max(v_hi, v.v);
        }
        EXPECT_FLOAT_EQ(u_lo, row.u_lo);
        EXPECT_FLOAT_EQ(u_hi, row.u_hi);
        EXPECT_FLOAT_EQ(v_lo, row.v_lo);
        EXPECT_FLOAT_EQ(v_hi, row.v_hi);
        system->remove_from_parent();
    }
}

TEST_F(Particles, BatchDrawsItsSystemsAsOneRunWithItsTexture) {
    ParticleBatchNode* batch = ParticleBatchNode::create(fixtures + "effects_particle.png", 500);
    scene->add_child(batch);
    ASSERT_NE(batch->texture(), nullptr);
    for (int i = 0; i < 3; ++i) {
        ParticleSystem* system = ParticleSystem::create_with_config(burst());
        system->set_texture(batch->texture());
        system->set_position(50.0f * i, 100);
        batch->add_child(system);
    }
    // No texture of its own: the batch's is used.
    batch->add_child(ParticleSystem::create_with_config(burst()));
    backend.step(0.125);
    const DrawList& list = director().build_draw_list();
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.commands()[0].texture, batch->texture()->handle());
    EXPECT_EQ(list.commands()[0].index_count, 4u * 6u);

    // A system with another texture is drawn with the batch's, after one warning.
    log.clear();
    ParticleSystem* stray = ParticleSystem::create_with_config(burst());
    stray->set_texture(texture("effects_skeleton.png"));
    batch->add_child(stray);
    backend.step(0.125);
    EXPECT_EQ(director().build_draw_list().commands().size(), 1u);
    director().build_draw_list();
    EXPECT_EQ(log.warnings().size(), 1u);
    warnings_expected = true;
}

TEST_F(Particles, SameSeedSameParticles) {
    EmitterConfig c = burst();
    c.speed = {50, 40};
    c.angle = {90, 180};
    c.start_size = {10, 5};
    auto positions = [&](std::uint32_t seed) {
        ParticleSystem* system = ParticleSystem::create_with_config(c);
        system->set_texture(texture());
        system->set_seed(seed);
        system->set_position(240, 400);  // every particle on screen, so every one is drawn
        scene->add_child(system);
        for (int i = 0; i < 5; ++i) backend.step(0.125);
        const DrawList& list = director().build_draw_list();
        std::vector<float> xy;
        for (const Vertex& v : list.vertices()) xy.insert(xy.end(), {v.x, v.y});
        system->remove_from_parent();
        return xy;
    };
    const auto first = positions(7);
    EXPECT_EQ(first.size(), 5u * 4u * 2u);
    EXPECT_EQ(positions(7), first);
    EXPECT_NE(positions(8), first);
}

TEST_F(Particles, FreeParticlesStayInTheWorldRelativeOnesFollow) {
    for (const auto type : {ParticlePositionType::free, ParticlePositionType::relative}) {
        EmitterConfig c = burst();
        c.max_particles = 1;
        c.life = {10, 0};
        c.position_type = type;
        ParticleSystem* system = ParticleSystem::create_with_config(c);
        system->set_texture(texture());
        system->set_emission_rate(8);  // one at the first step despite the long life
        system->set_position(100, 100);
        scene->add_child(system);
        backend.step(0.125);
        ASSERT_EQ(director().build_draw_list().vertices().size(), 4u);
        const float before = director().build_draw_list().vertices()[0].x;
        system->set_position(200, 100);
        backend.step(0.125);
        const float after = director().build_draw_list().vertices()[0].x;
        EXPECT_FLOAT_EQ(after - before, type == ParticlePositionType::free ? 0.0f : 100.0f);
        system->remove_from_parent();
    }
}

TEST_F(Particles, GravityAndRadialMotion) {
    EmitterConfig gravity = burst();
    gravity.max_particles = 1;
    gravity.life = {10, 0};
    gravity.angle = {0, 0};
    gravity.speed = {80, 0};
    gravity.gravity = {0, -40};
    EmitterConfig radial = gravity;
    radial.mode = EmitterMode::radial;
    radial.angle = {90, 0};
    radial.start_radius = {100, 0};
    radial.end_radius = {0, 0};
    radial.rotate_per_second = {90, 0};
    struct Row {
        EmitterConfig config;
        float dx, dy;  // particle centre after 1 s of motion, relative to the emitter
    };
    // Gravity: x = 80; y = -5/8 x (1 + ... + 8) = -22.5 (velocity moves before position).
    // Radial: 90 + 90 degrees, radius 100 - 10 = 90 -> (-90, 0).
    for (const Row& row : {Row{gravity, 80, -22.5f}, Row{radial, -90, 0}}) {
        ParticleSystem* system = ParticleSystem::create_with_config(row.config);
        system->set_texture(texture());
        system->set_emission_rate(8);
        system->set_position(240, 400);  // on screen: off it the particle is not drawn
        scene->add_child(system);
        for (int i = 0; i < 9; ++i) backend.step(0.125);  // born, then 8 steps of motion
        const auto v = director().build_draw_list().vertices();
        ASSERT_EQ(v.size(), 4u);
        const Size view = director().visible_size();
        const float cx = (v[0].x + v[2].x) / 2 - 240;
        const float cy = view.height - (v[0].y + v[2].y) / 2 - 400;
        EXPECT_NEAR(cx, row.dx, 1e-3);
        EXPECT_NEAR(cy, row.dy, 1e-3);
        system->remove_from_parent();
    }
}

TEST_F(Particles, MissingOrDamagedListGivesAnEmptySystemThatGoesAway) {
    warnings_expected = true;
    for (const std::string& file :
         {fixtures + "effects_missing.plist", fixtures + "effects_skeleton.atlas"}) {
        log.clear();
        ParticleSystem* system = ParticleSystem::create(file);
        system->set_auto_remove_on_finish(true);
        scene->add_child(system);
        EXPECT_EQ(log.warnings().size(), 1u) << file;
        backend.step_frame();
        EXPECT_EQ(scene->child_count(), 0u) << file;
    }
}

TEST_F(Particles, OnlyAnEmbeddedPictureIsReportedAMissingNameIsNot) {
    warnings_expected = true;
    const std::string head = "<plist><dict><key>maxParticles</key><integer>4</integer>";
    for (const auto& [extra, warnings] :
         {std::pair<std::string, std::size_t>{"", 0},
          {"<key>textureImageData</key><string>H4sI</string>", 1}}) {
        log.clear();
        const auto config = parse_emitter_text(head + extra + "</dict></plist>", "embedded");
        ASSERT_TRUE(config);
        ParticleSystem* system = ParticleSystem::create_with_config(*config);
        EXPECT_EQ(system->texture(), nullptr);
        EXPECT_EQ(log.warnings().size(), warnings) << extra;
    }
}

}  // namespace
}  // namespace engine::testing
