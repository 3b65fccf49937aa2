#pragma once

#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

#include "engine/core/draw_list.h"
#include "engine/effects/emitter_config.h"
#include "engine/scene/node.h"
#include "engine/draw/sprite_frame.h"

namespace engine {

class Texture;

// A particle emitter node (docs/effects-format.md). Updates itself every frame while it is
// part of the running scene; draws one quad per particle into the draw list.
class ParticleSystem : public Node {
public:
    // Emitter list by resource name. A missing or damaged list gives an empty system (no
    // particles, finished at once) after one log line, so callers never get null.
    static ParticleSystem* create(std::string_view file);
    static ParticleSystem* create_with_config(const EmitterConfig& config);

    explicit ParticleSystem(const EmitterConfig& config);

    const EmitterConfig& config() const { return config_; }

    // --- texture ---
    // The whole texture; null draws nothing.
    void set_texture(Texture* texture);
    // Only a rectangle of the texture (texture pixels, origin top left); rotated: the region
    // is stored turned 90 degrees clockwise, covering rect.height x rect.width pixels.
    void set_texture_rect(Texture* texture, Rect rect, bool rotated = false);
    // The rectangle a sprite frame occupies in its texture.
    void set_sprite_frame(const SpriteFrame& frame);
    Texture* texture() const { return frame_.texture; }
    const SpriteFrame& texture_frame() const { return frame_; }

    BlendMode blend_mode() const { return blend_; }
    void set_blend_mode(BlendMode blend) { blend_ = blend; }

    // --- emission ---
    bool is_active() const { return active_; }
    // Emitting has stopped and the last particle has died.
    bool is_finished() const { return !active_ && particles_.empty(); }
    // Removes itself from its parent (with clean-up) once finished.
    void set_auto_remove_on_finish(bool on) { auto_remove_ = on; }
    bool is_auto_remove_on_finish() const { return auto_remove_; }
    // Ends emission now; alive particles live on.
    void stop_system();
    // Kills every particle and emits again from time 0.
    void reset_system();
    float duration() const { return config_.duration; }
    void set_duration(float seconds) { config_.duration = seconds; }
    // Particles per second (max / life unless set).
    float emission_rate() const { return emission_rate_; }
    void set_emission_rate(float per_second) { emission_rate_ = per_second < 0 ? 0 : per_second; }
    // Most particles alive at once; lowering it drops the particles above the new limit.
    int total_particles() const { return total_particles_; }
    void set_total_particles(int count);
    int particle_count() const { return static_cast<int>(particles_.size()); }

    ParticlePositionType position_type() const { return config_.position_type; }
    void set_position_type(ParticlePositionType type) { config_.position_type = type; }

    // Reseeds the system's own random numbers (the game's rand() is never used).
    void set_seed(std::uint32_t seed) { random_.seed(seed); }

    void on_enter() override;
    void update(double dt) override;
    void draw(const DrawContext& context) override;

private:
    struct Particle {
        Vec2 pos;     // relative to the emitter origin at birth, node units
        Vec2 spawn;   // birth offset inside the source box
        Vec2 origin;  // free mode: emitter origin in world space at birth
        Vec2 velocity;
        float radial_accel = 0, tangential_accel = 0;
        float angle = 0, radius = 0, radius_delta = 0, degrees_per_second = 0;
        float size = 0, size_delta = 0;
        float rotation = 0, rotation_delta = 0;
        float color[4] = {};
        float color_delta[4] = {};
        float age = 0, life = 0;
    };

    float random_minus1_1();
    float ranged(const Ranged& r) { return r.base + r.variance * random_minus1_1(); }
    void emit(int count);
    Particle make_particle();
    void init_gravity(Particle& p);
    void init_radial(Particle& p);
    void move(Particle& p, float dt) const;
    void finish_if_done();
    void load_texture_from_config();
    struct QuadUv {
        float u[4];
        float v[4];
    };
    SpriteFrame frame_to_draw() const;
    static QuadUv quad_uv(const SpriteFrame& frame);
    void add_particle_quad(const DrawContext& context, TextureHandle texture, Vec2 centre,
                           const Particle& p, const QuadUv& uv) const;

    EmitterConfig config_;
    std::vector<Particle> particles_;
    // Seeded in constant time: effects create many short systems, and a Mersenne twister's
    // seeding alone cost more than the rest of a new system.
    std::minstd_rand random_{1};
    SpriteFrame frame_;
    BlendMode blend_ = BlendMode::normal;
    float emission_rate_ = 0;
    int total_particles_ = 0;
    double elapsed_ = 0;
    double emit_counter_ = 0;
    bool active_ = true;
    bool auto_remove_ = false;
    bool removed_ = false;
    mutable bool warned_batch_texture_ = false;
};

}  // namespace engine
