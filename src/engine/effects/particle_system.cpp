#include "engine/effects/particle_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/effects/particle_batch_node.h"
#include "engine/core/resource_names.h"
#include "engine/draw/texture.h"
#include "engine/draw/texture_cache.h"

namespace engine {

namespace {

constexpr float degrees_to_radians = 3.14159265358979323846f / 180.0f;

// NaN (a runaway particle) reads as 0, so the byte conversion below stays defined.
float clamp01(float v) {
    return v > 0 ? std::min(v, 1.0f) : 0.0f;
}

// Adding a half rounds to the nearest byte: 0.5 becomes 128, and 1 becomes 255.5, which truncates
// to 255.
std::uint8_t to_byte(float v) {
    return static_cast<std::uint8_t>(clamp01(v) * 255.0f + 0.5f);
}

}  // namespace

ParticleSystem* ParticleSystem::create(std::string_view file) {
    const auto config = load_emitter_cached(std::string(file));
    if (!config) {
        // An empty system keeps callers simple: it is finished at once and draws nothing.
        EmitterConfig empty;
        empty.duration = 0;
        return create_with_config(empty);
    }
    return create_with_config(*config);
}

ParticleSystem* ParticleSystem::create_with_config(const EmitterConfig& config) {
    return make_node<ParticleSystem>(config);
}

// The count is clamped again because a config can be built without the parser. Reserving for the
// full count keeps the list from reallocating while particles are emitted.
ParticleSystem::ParticleSystem(const EmitterConfig& config)
    : config_(config),
      blend_(config.additive() ? BlendMode::additive : BlendMode::normal),
      emission_rate_(config.emission_rate()),
      total_particles_(std::clamp(config.max_particles, 0, EmitterConfig::max_particle_limit)) {
    set_position(config.source_position);
    particles_.reserve(static_cast<std::size_t>(total_particles_));
    load_texture_from_config();
    schedule_update();
}

// Looks for the picture next to the emitter list first and then under its plain name. Each way out
// without a picture leaves the frame empty, and a texture can still be set later.
void ParticleSystem::load_texture_from_config() {
    const std::string& name = config_.texture_file;
    if (name.empty()) {
        if (config_.embedded_texture) {
            log_warning("particle", config_.source_file +
                                        ": textureImageData is not supported; the "
                                        "system needs a texture from the game");
        }
        return;
    }
    // Checked before the name is joined to a directory, so that it cannot climb out of the
    // resources.
    if (!is_contained_name(name)) {
        log_warning("particle",
                    config_.source_file + ": texture \"" + name + "\" leaves the resources");
        return;
    }
    const std::string beside = resource_directory(config_.source_file) + name;
    // Loaded before: no file-system look-ups, which cost more than the rest of a new system.
    if (Texture* loaded = TextureCache::instance().find(beside)) {
        set_texture(loaded);
        return;
    }
    const FileUtils& files = FileUtils::instance();
    const std::string chosen = files.exists(beside) ? beside : name;
    // Tested here so that the log line can name the emitter list, which the texture cache does not
    // know.
    if (!files.exists(chosen)) {
        log_warning("particle", config_.source_file + ": texture \"" + name + "\" not found");
        return;
    }
    set_texture(TextureCache::instance().add_image(chosen));
}

void ParticleSystem::set_texture(Texture* texture) {
    frame_ = texture ? SpriteFrame::whole(texture) : SpriteFrame{};
}

void ParticleSystem::set_texture_rect(Texture* texture, Rect rect, bool rotated) {
    if (!texture) {
        frame_ = {};
        return;
    }
    frame_ = SpriteFrame::from_rect(texture, rect);
    frame_.rotated = rotated;
}

// Only the texture, rectangle and rotation are taken. The trim offset and original size are
// dropped, so a trimmed picture fills the particle's square.
void ParticleSystem::set_sprite_frame(const SpriteFrame& frame) {
    set_texture_rect(frame.texture, frame.rect, frame.rotated);
}

// Stops emission only: living particles go on ageing and moving in update until their life ends.
void ParticleSystem::stop_system() {
    active_ = false;
    emit_counter_ = 0;
}

// Starts the emission time again from 0 with no particles. The random generator is not reseeded,
// so a second run differs from the first.
void ParticleSystem::reset_system() {
    particles_.clear();
    active_ = true;
    elapsed_ = 0;
    emit_counter_ = 0;
}

// The emission rate stays as it is, so a higher count allows more living particles but does not
// emit them faster. Lowering it cuts from the end of the list, which drops the newest particles
// first.
void ParticleSystem::set_total_particles(int count) {
    total_particles_ = std::clamp(count, 0, EmitterConfig::max_particle_limit);
    if (particle_count() > total_particles_) {
        particles_.resize(static_cast<std::size_t>(total_particles_));
    }
}

void ParticleSystem::on_enter() {
    Node::on_enter();
    schedule_update();  // a clean-up on an earlier removal unscheduled it
}

float ParticleSystem::random_minus1_1() {
    // Our own mapping: distributions differ between standard libraries, the engine does not.
    using Engine = decltype(random_);
    // Spans the generator's whole range, so both ends can occur: its minimum gives -1, its maximum
    // 1, and a point three quarters along gives 0.5.
    const double unit = static_cast<double>(random_() - Engine::min()) /
                        static_cast<double>(Engine::max() - Engine::min());
    return static_cast<float>(unit * 2.0 - 1.0);
}

void ParticleSystem::update(double dt) {
    if (dt < 0) dt = 0;
    const auto step = static_cast<float>(dt);
    for (Particle& p : particles_) p.age += step;
    // The dead go before moving and emitting, so they are not moved once more and their places are
    // free for new particles in this same step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    for (Particle& p : particles_) move(p, step);

    if (active_) {
        double emitting = dt;
        if (config_.duration >= 0) {
            // Only the part of the step inside the duration emits. With a duration of 1, 0.75
            // elapsed and a step of 0.5, just 0.25 seconds count.
            emitting = std::clamp(static_cast<double>(config_.duration) - elapsed_, 0.0, dt);
        }
        // Fractions carry over between steps. At 6 a second and steps of 0.25, the first step
        // reaches 1.5, emits 1 and keeps 0.5; the next reaches 2 and emits 2.
        emit_counter_ += static_cast<double>(emission_rate_) * emitting;
        const int room = total_particles_ - particle_count();
        // With room for 3, a counter of 3.9 emits 3 and keeps 0.9, while 4 emits 3 and starts
        // again from 0. The negated test also sends NaN this way, so the conversion to int below
        // gets only numbers that fit.
        if (!(emit_counter_ < room + 1.0)) {
            // More due than there is room for: the rest are skipped, not made up later.
            emit(room);
            emit_counter_ = 0;
        } else {
            const int due = static_cast<int>(std::floor(emit_counter_));
            emit_counter_ -= due;
            emit(due);
        }
        // Advanced after emitting, since the clamp above needs the time at the start of the step.
        // A duration of 0 leaves no time to emit and ends emission on the first update.
        elapsed_ += dt;
        if (config_.duration >= 0 && elapsed_ >= config_.duration) active_ = false;
    }
    // Comes last, because it can take this node out of its parent.
    finish_if_done();
}

void ParticleSystem::finish_if_done() {
    if (!auto_remove_ || removed_ || !is_finished() || !parent()) return;
    // Set before the removal, so a call made during it stops at the guard above.
    removed_ = true;
    // The scheduler holds this node for the step, so removing it here is safe.
    remove_from_parent(true);
}

// A particle whose random life comes out as 0 or less is dropped but still counts as emitted, so
// fewer than count can be added.
void ParticleSystem::emit(int count) {
    for (int i = 0; i < count; ++i) {
        Particle p = make_particle();
        if (p.life > 0) particles_.push_back(p);
    }
}

// Random values are drawn in a fixed order, so adding, removing or moving a draw changes the
// particles that follow from the same generator state.
ParticleSystem::Particle ParticleSystem::make_particle() {
    Particle p;
    p.life = std::max(0.0f, ranged(config_.life));
    // Leaving here also protects the divisions by life below.
    if (p.life <= 0) return p;  // never emitted
    p.spawn = {config_.source_variance.x * random_minus1_1(),
               config_.source_variance.y * random_minus1_1()};
    p.pos = p.spawn;
    if (config_.position_type == ParticlePositionType::free) {
        // Remembers where the node's origin is in the world at birth, so that draw can keep the
        // particle there when the node moves on.
        p.origin = convert_to_world_space({0, 0});
    }
    const float start_size = std::max(0.0f, ranged(config_.start_size));
    p.size = start_size;
    if (config_.finish_size.base != -1) {
        // Rates are per second over the particle's own life: from 32 to 8 in 2 seconds is -12.
        // Size, rotation, colour and radius all change this way.
        p.size_delta = (std::max(0.0f, ranged(config_.finish_size)) - start_size) / p.life;
    }
    p.rotation = ranged(config_.rotation_start);
    // The plain difference, not the shortest turn: from 350 to 10 degrees the particle turns back
    // through 340.
    p.rotation_delta = (ranged(config_.rotation_end) - p.rotation) / p.life;
    const Ranged* start[4] = {&config_.start_color.r, &config_.start_color.g,
                              &config_.start_color.b, &config_.start_color.a};
    const Ranged* finish[4] = {&config_.finish_color.r, &config_.finish_color.g,
                               &config_.finish_color.b, &config_.finish_color.a};
    for (int c = 0; c < 4; ++c) {
        p.color[c] = clamp01(ranged(*start[c]));
        // Both ends are clamped before the difference is taken, so the colour heads for a value it
        // can reach by the end of its life.
        p.color_delta[c] = (clamp01(ranged(*finish[c])) - p.color[c]) / p.life;
    }
    if (config_.mode == EmitterMode::gravity) {
        init_gravity(p);
    } else {
        init_radial(p);
    }
    return p;
}

void ParticleSystem::init_gravity(Particle& p) {
    const float a = ranged(config_.angle) * degrees_to_radians;
    const float speed = ranged(config_.speed);
    // An angle of 90 degrees with speed 100 gives a velocity of about (0, 100), straight up. A
    // negative speed reverses the direction.
    p.velocity = {std::cos(a) * speed, std::sin(a) * speed};
    p.radial_accel = ranged(config_.radial_accel);
    p.tangential_accel = ranged(config_.tangential_accel);
}

void ParticleSystem::init_radial(Particle& p) {
    p.angle = ranged(config_.angle) * degrees_to_radians;
    p.radius = ranged(config_.start_radius);
    p.radius_delta = (ranged(config_.end_radius) - p.radius) / p.life;
    // Stored in radians per second, because move adds it to an angle in radians.
    p.degrees_per_second = ranged(config_.rotate_per_second) * degrees_to_radians;
    // Placed on its circle at once: update emits after moving, so the particle is drawn before its
    // first move and would otherwise show at the centre.
    p.pos = p.spawn + Vec2{std::cos(p.angle) * p.radius, std::sin(p.angle) * p.radius};
}

void ParticleSystem::move(Particle& p, float dt) const {
    if (config_.mode == EmitterMode::gravity) {
        const float len = p.pos.length();
        // At the origin there is no outward direction, so a zero vector switches off the radial
        // and tangential pull for that step and avoids dividing by 0.
        const Vec2 n = len > 0 ? p.pos * (1.0f / len) : Vec2{};
        // A positive radial value pushes away from the origin and a negative one pulls towards it.
        // The tangential direction is the outward one turned a quarter counter-clockwise: (1, 0)
        // gives (0, 1).
        const Vec2 accel =
            config_.gravity + n * p.radial_accel + Vec2{-n.y, n.x} * p.tangential_accel;
        p.velocity = p.velocity + accel * dt;
        // Uses the velocity just updated. From rest, with a gravity of -100 and a step of 0.1, the
        // velocity becomes -10 and the particle drops by 1 in that step; swapping the two lines
        // would leave it in place.
        p.pos = p.pos + p.velocity * dt;
    } else {
        p.angle += p.degrees_per_second * dt;
        p.radius += p.radius_delta * dt;
        // Worked out afresh from angle and radius, so rounding does not make the particle drift
        // off its path over many steps.
        p.pos = p.spawn + Vec2{std::cos(p.angle) * p.radius, std::sin(p.angle) * p.radius};
    }
    p.size = std::max(0.0f, p.size + p.size_delta * dt);
    p.rotation += p.rotation_delta * dt;
    for (int c = 0; c < 4; ++c) p.color[c] = clamp01(p.color[c] + p.color_delta[c] * dt);
}

// Only a direct parent counts as a batch, and it is looked up at each draw, so moving the system
// or changing the batch's texture takes effect at once.
SpriteFrame ParticleSystem::frame_to_draw() const {
    auto* batch = dynamic_cast<ParticleBatchNode*>(parent());
    if (!batch || batch->texture() == frame_.texture) return frame_;
    if (frame_.texture && !warned_batch_texture_) {
        warned_batch_texture_ = true;  // mutable: a warning once per system
        log_warning("particle",
                    "system in a batch with another texture: drawn with the "
                    "batch's texture");
    }
    // The system's own rectangle is kept and read as pixels of the batch's texture; a system
    // without a texture uses the whole picture. A batch without one yields an invalid frame, and
    // draw stops.
    SpriteFrame shared = frame_.texture ? frame_ : SpriteFrame::whole(batch->texture());
    shared.texture = batch->texture();
    return shared;
}

void ParticleSystem::draw(const DrawContext& context) {
    if (particles_.empty() || context.opacity == 0) return;
    const SpriteFrame frame = frame_to_draw();
    const Texture* texture = frame.texture;
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return;

    const QuadUv uv = quad_uv(frame);
    // Free particles keep their world place: map their birth origin back into node space.
    const bool free = config_.position_type == ParticlePositionType::free;
    const Affine world_to_node = free ? world_to_node_transform() : Affine::identity();
    for (const Particle& p : particles_) {
        const Vec2 centre = free ? world_to_node.apply(p.origin) + p.pos : p.pos;
        add_particle_quad(context, texture->handle(), centre, p, uv);
    }
}

ParticleSystem::QuadUv ParticleSystem::quad_uv(const SpriteFrame& frame) {
    const float tw = static_cast<float>(frame.texture->width());
    const float th = static_cast<float>(frame.texture->height());
    Rect r = frame.rect;
    if (r.size.width <= 0 || r.size.height <= 0) r = {{0, 0}, frame.texture->content_size()};
    const float rw = frame.rotated ? r.size.height : r.size.width;
    const float rh = frame.rotated ? r.size.width : r.size.height;
    const float left = r.origin.x / tw, right = (r.origin.x + rw) / tw;
    const float top = r.origin.y / th, bottom = (r.origin.y + rh) / th;
    // Corners: lower left, lower right, upper right, upper left of the picture as shown.
    // A region stored turned clockwise has the picture's lower left at its top left.
    if (frame.rotated) return {{left, left, right, right}, {top, bottom, bottom, top}};
    return {{left, right, right, left}, {bottom, bottom, top, top}};
}

void ParticleSystem::add_particle_quad(const DrawContext& context, TextureHandle texture,
                                       Vec2 centre, const Particle& p, const QuadUv& uv) const {
    // The quad is a square with the particle's size as its side, so a picture that is not square
    // is stretched to fit.
    const float half = p.size * 0.5f;
    const float radians = p.rotation * degrees_to_radians;
    const float cs = std::cos(radians), sn = std::sin(radians);
    // Clockwise turn in a y-up space.
    auto corner = [&](float x, float y, int i) {
        // At 90 degrees the upper right corner (half, half) lands at (half, -half), the lower
        // right.
        const Vec2 local{centre.x + x * cs + y * sn, centre.y - x * sn + y * cs};
        const Vec2 w = context.to_window.apply(local);
        // The node's opacity scales alpha alone and leaves the colour channels as they are. An
        // alpha of 0.5 at opacity 128 gives the byte 64.
        const Color4 color{to_byte(p.color[0]), to_byte(p.color[1]), to_byte(p.color[2]),
                           to_byte(p.color[3] * static_cast<float>(context.opacity) / 255.0f)};
        return Vertex{w.x, w.y, color, uv.u[i], uv.v[i]};
    };
    // The corners must keep the order of the texture coordinates from quad_uv: lower left, lower
    // right, upper right, upper left.
    const Vertex quad[4] = {corner(-half, -half, 0), corner(half, -half, 1), corner(half, half, 2),
                            corner(-half, half, 3)};
    context.list.add_quad(texture, blend_, quad);
}

}  // namespace engine
