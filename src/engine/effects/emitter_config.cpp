#include "engine/effects/emitter_config.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/readers/plist.h"
#include "engine/scene/director.h"

namespace engine {

namespace {

// A missing variance reads as 0, so the value is then the same for each particle.
Ranged ranged(const PlistValue& root, std::string_view key, std::string_view variance_key,
              float fallback = 0) {
    return {root.get_float(key, fallback), root.get_float(variance_key, 0)};
}

// Builds the keys from the prefix: "start" gives "startColorRed" and "startColorVarianceRed". Only
// the base of the fallback is used; its variance is not carried over.
RangedColor ranged_color(const PlistValue& root, const std::string& prefix,
                         const RangedColor& fallback) {
    const std::string base = prefix + "Color";
    const std::string var = prefix + "ColorVariance";
    auto channel = [&](const char* name, const Ranged& def) {
        return ranged(root, base + name, var + name, def.base);
    };
    return {channel("Red", fallback.r), channel("Green", fallback.g), channel("Blue", fallback.b),
            channel("Alpha", fallback.a)};
}

void read_gravity_mode(const PlistValue& root, EmitterConfig& c) {
    c.speed = ranged(root, "speed", "speedVariance");
    c.gravity = {root.get_float("gravityx"), root.get_float("gravityy")};
    c.radial_accel = ranged(root, "radialAcceleration", "radialAccelVariance");
    c.tangential_accel = ranged(root, "tangentialAcceleration", "tangentialAccelVariance");
}

// Particles travel from the maximum radius to the minimum one, so the larger key feeds the start.
// Nothing here requires it to be the larger number.
void read_radial_mode(const PlistValue& root, EmitterConfig& c) {
    c.start_radius = ranged(root, "maxRadius", "maxRadiusVariance");
    c.end_radius = ranged(root, "minRadius", "minRadiusVariance");
    c.rotate_per_second = ranged(root, "rotatePerSecond", "rotatePerSecondVariance");
}

void read_common(const PlistValue& root, EmitterConfig& c) {
    const auto max = root.get_int("maxParticles");
    // Clamped as a 64-bit value before narrowing, so a huge count ends at the limit instead of
    // wrapping, and a negative one becomes 0.
    c.max_particles =
        static_cast<int>(std::clamp<std::int64_t>(max, 0, EmitterConfig::max_particle_limit));
    // A list without a duration emits until it is stopped.
    c.duration = root.get_float("duration", -1);
    // Only 1 selects radial; other numbers fall back to gravity.
    c.mode = root.get_int("emitterType") == 1 ? EmitterMode::radial : EmitterMode::gravity;
    c.position_type = root.get_int("positionType") == 0 ? ParticlePositionType::free
                                                        : ParticlePositionType::relative;
    c.life = ranged(root, "particleLifespan", "particleLifespanVariance");
    c.angle = ranged(root, "angle", "angleVariance");
    c.source_position = {root.get_float("sourcePositionx"), root.get_float("sourcePositiony")};
    c.source_variance = {root.get_float("sourcePositionVariancex"),
                         root.get_float("sourcePositionVariancey")};
    c.start_size = ranged(root, "startParticleSize", "startParticleSizeVariance");
    // When the key is absent, the base of -1 tells the particle system to keep the start size for
    // the whole life.
    c.finish_size = ranged(root, "finishParticleSize", "finishParticleSizeVariance", -1);
    c.rotation_start = ranged(root, "rotationStart", "rotationStartVariance");
    c.rotation_end = ranged(root, "rotationEnd", "rotationEndVariance");
    // The config's own defaults serve as fallbacks, so a list without colours goes from opaque
    // white to transparent white.
    c.start_color = ranged_color(root, "start", c.start_color);
    c.finish_color = ranged_color(root, "finish", c.finish_color);
    c.blend_source = static_cast<int>(root.get_int("blendFuncSource", 770));
    c.blend_destination = static_cast<int>(root.get_int("blendFuncDestination", 771));
    c.texture_file = root.get_string("textureFileName");
    // Only the presence of the data is noted, so that the particle system can warn about it.
    c.embedded_texture = root.contains("textureImageData");
}

}  // namespace

float EmitterConfig::emission_rate() const {
    // Written as a negated comparison so that NaN also gives 0. With 50 particles and a life of 2
    // seconds the rate is 25 a second.
    if (!(life.base > 0)) return 0;
    return static_cast<float>(max_particles) / life.base;
}

std::optional<EmitterConfig> parse_emitter(const PlistValue& root, std::string_view source) {
    // A numeric maxParticles is what marks a dictionary as an emitter; the other keys may be
    // absent and take their defaults.
    if (!root.is_dict() || !root.get("maxParticles").is_number()) {
        log_warning("particle", std::string(source) + ": not an emitter list");
        return std::nullopt;
    }
    EmitterConfig config;
    config.source_file = std::string(source);
    read_common(root, config);
    // Both groups are read whatever the mode, so the config holds the values for either kind of
    // motion.
    read_gravity_mode(root, config);
    read_radial_mode(root, config);
    return config;
}

std::optional<EmitterConfig> parse_emitter_text(std::string_view text, std::string_view source) {
    const PlistValue root = parse_plist(text, source);
    if (root.empty()) return std::nullopt;  // the reader has logged why
    return parse_emitter(root, source);
}

std::optional<EmitterConfig> load_emitter(const std::string& path) {
    const PlistValue root = load_plist(path);
    if (root.empty()) return std::nullopt;
    return parse_emitter(root, path);
}

namespace {

std::map<std::string, std::shared_ptr<const EmitterConfig>, std::less<>>& emitter_cache() {
    using Cache = std::map<std::string, std::shared_ptr<const EmitterConfig>, std::less<>>;
    // Never destroyed, like the texture cache: the director may still clear it at exit.
    static Cache& cache = []() -> Cache& {
        auto* made = new Cache;
        Director::instance().attach([made] { made->clear(); });
        return *made;
    }();
    return cache;
}

}  // namespace

std::shared_ptr<const EmitterConfig> load_emitter_cached(const std::string& path) {
    auto& cache = emitter_cache();
    // The key is the path as given, so two spellings of one file are parsed and stored separately.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::optional<EmitterConfig> config = load_emitter(path);
    // Failures are not cached: the next call reads the file again.
    if (!config) return nullptr;
    // Shared ownership keeps a config alive for its holders after the cache is cleared.
    auto shared = std::make_shared<const EmitterConfig>(std::move(*config));
    cache.emplace(path, shared);
    return shared;
}

void clear_emitter_cache() {
    emitter_cache().clear();
}

}  // namespace engine
