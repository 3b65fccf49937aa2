#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/readers/reader_limits.h"
#include "engine/core/geometry.h"

namespace engine {

class PlistValue;

// A value and its variance: each particle gets base + variance * r, r uniform in [-1, 1].
struct Ranged {
    float base = 0;
    float variance = 0;
};

// Colour channels 0..1 with per-channel variance.
struct RangedColor {
    Ranged r{1, 0}, g{1, 0}, b{1, 0}, a{1, 0};
};

enum class EmitterMode { gravity, radial };
enum class ParticlePositionType { free, relative };

// One particle effect as the common particle-editor property list describes it
// (docs/effects-format.md).
struct EmitterConfig {
    static constexpr int max_particle_limit = EmitterLimits{}.max_particles;

    int max_particles = 0;
    float duration = -1;  // seconds of emission; < 0 emits forever
    EmitterMode mode = EmitterMode::gravity;
    ParticlePositionType position_type = ParticlePositionType::free;

    Ranged life;
    Ranged angle;  // degrees, counter-clockwise from +x
    Vec2 source_position;
    Vec2 source_variance;
    Ranged start_size;
    Ranged finish_size{-1, 0};  // base -1: same as the start size
    Ranged rotation_start;      // degrees clockwise
    Ranged rotation_end;
    RangedColor start_color;
    RangedColor finish_color{{1, 0}, {1, 0}, {1, 0}, {0, 0}};

    // Gravity mode.
    Ranged speed;
    Vec2 gravity;
    Ranged radial_accel;
    Ranged tangential_accel;

    // Radial mode.
    Ranged start_radius;  // maxRadius
    Ranged end_radius;    // minRadius
    Ranged rotate_per_second;

    int blend_source = 770;
    int blend_destination = 771;
    std::string texture_file;       // as the list names it
    std::string source_file;        // the list itself, for resolving texture_file
    bool embedded_texture = false;  // the list carries textureImageData (not supported)

    bool additive() const { return blend_destination == 1; }
    // Particles per second: max_particles / life (0 when the life is not positive).
    float emission_rate() const;
};

// Reads an emitter from a parsed property list; `source` names it for the log. Returns nullopt
// (after one log line) when the list is no emitter description.
std::optional<EmitterConfig> parse_emitter(const PlistValue& root, std::string_view source);
std::optional<EmitterConfig> parse_emitter_text(std::string_view text, std::string_view source);
// Reads an emitter list file; a missing or damaged file logs one line and gives nullopt.
std::optional<EmitterConfig> load_emitter(const std::string& path);
// The same, parsed once per file: effects start systems from a few files many times a second.
// Null (and the log line again) while the file cannot be read.
std::shared_ptr<const EmitterConfig> load_emitter_cached(const std::string& path);
// Forgets every cached emitter (the director's shutdown does it with the other caches).
void clear_emitter_cache();

}  // namespace engine
