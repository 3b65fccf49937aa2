#include "engine/effects/skeleton_node.h"

#include <algorithm>
#include <cmath>

#include "engine/core/draw_list.h"
#include "engine/core/log.h"
#include "engine/core/resource_names.h"
#include "engine/draw/texture.h"
#include "engine/draw/texture_cache.h"

namespace engine {

namespace {

// The list of completions is shared by all tracks within one update, so the cap covers them
// together; completions past it are dropped, not kept for the next step.
constexpr int max_completions_per_step = 64;  // a tiny looping animation on a long step

// Index of the last key at or before t; 0 when t is before the first key.
template <class Key>
std::size_t key_at(const std::vector<Key>& keys, float t) {
    // upper_bound finds the first key later than t, so its predecessor is the key in force. With
    // keys at 0, 0.5 and 1, t = 0.7 finds index 2 and gives 1. This needs keys sorted by time.
    const auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                        [](float time, const Key& k) { return time < k.time; });
    return after == keys.begin() ? 0 : static_cast<std::size_t>(after - keys.begin()) - 1;
}

// Fraction from key i to key i + 1, or nullopt when key i's value holds.
template <class Key>
std::optional<float> blend_to_next(const std::vector<Key>& keys, std::size_t i, float t) {
    // The first value also holds when t lies before the first key, because key_at gives 0 there
    // and t <= keys[0].time. The last key holds from its time onwards.
    if (i + 1 >= keys.size() || t <= keys[i].time) return std::nullopt;
    if (keys[i].curve == SkeletonCurve::stepped) return std::nullopt;
    const float span = keys[i + 1].time - keys[i].time;
    // Two keys at the same time would otherwise divide by zero.
    if (span <= 0) return std::nullopt;
    return std::clamp((t - keys[i].time) / span, 0.0f, 1.0f);
}

// Turns the shorter way round between two keys. From 170 to -170 the difference is -340, which
// becomes 20, so halfway gives 180 and not 0. Like the other samplers it needs a non-empty list,
// which apply checks first.
float sample_rotate(const std::vector<SkeletonRotateKey>& keys, float t) {
    const std::size_t i = key_at(keys, t);
    const auto f = blend_to_next(keys, i, t);
    if (!f) return keys[i].angle;
    float delta = std::fmod(keys[i + 1].angle - keys[i].angle, 360.0f);
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    return keys[i].angle + delta * *f;
}

Vec2 sample_vec2(const std::vector<SkeletonVec2Key>& keys, float t) {
    const std::size_t i = key_at(keys, t);
    const auto f = blend_to_next(keys, i, t);
    if (!f) return {keys[i].x, keys[i].y};
    return {keys[i].x + (keys[i + 1].x - keys[i].x) * *f,
            keys[i].y + (keys[i + 1].y - keys[i].y) * *f};
}

SkeletonColor sample_color(const std::vector<SkeletonColorKey>& keys, float t) {
    const std::size_t i = key_at(keys, t);
    const auto f = blend_to_next(keys, i, t);
    if (!f) return keys[i].color;
    const SkeletonColor& a = keys[i].color;
    const SkeletonColor& b = keys[i + 1].color;
    auto mix = [&](float x, float y) { return x + (y - x) * *f; };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

// Bone space to parent space; skeleton angles turn counter-clockwise.
Affine local_transform(float x, float y, float rotation, float sx, float sy) {
    // Applied right to left: scale, then rotation, then translation, so a bone's own scale and
    // rotation do not move its origin.
    return Affine::translation(x, y) * Affine::rotation_degrees(-rotation) *
           Affine::scaling(sx, sy);
}

std::uint8_t to_byte(float v) {
    // Written as a negated comparison because NaN fails every ordering test and would otherwise
    // reach the integer cast. Above that, 0.5 becomes 127.5 + 0.5 = 128, and values over 1 give
    // 255.
    if (!(v > 0)) return 0;  // also NaN
    return static_cast<std::uint8_t>(std::min(v, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

SkeletonNode* SkeletonNode::create(std::string_view skeleton_file, std::string_view atlas_file,
                                   float scale) {
    SkeletonData data = load_skeleton_data(std::string(skeleton_file));
    SkeletonAtlas atlas = load_skeleton_atlas(std::string(atlas_file));
    if (data.empty() || atlas.empty()) {
        data = {};  // half a skeleton is no skeleton: the readers have said why
        atlas = {};
    }
    return create_with_data(std::move(data), std::move(atlas), scale);
}

// Takes both structures by value and moves them on, so the node owns its data and nothing the
// caller keeps has to outlive it.
SkeletonNode* SkeletonNode::create_with_data(SkeletonData data, SkeletonAtlas atlas, float scale) {
    return make_node<SkeletonNode>(std::move(data), std::move(atlas), scale);
}

SkeletonNode::SkeletonNode(SkeletonData data, SkeletonAtlas atlas, float scale)
    : data_(std::move(data)), atlas_(std::move(atlas)), scale_(scale) {
    // The pose arrays run parallel to the bones and slots and must have their size before
    // update_pose, which writes them by index. No track is set yet, so that first call gives the
    // setup pose.
    bone_pose_.resize(data_.bones.size());
    bone_world_.resize(data_.bones.size());
    slot_pose_.resize(data_.slots.size());
    load_textures();
    update_pose();
    schedule_update();
}

void SkeletonNode::load_textures() {
    for (const SkeletonAtlasPage& page : atlas_.pages) {
        const std::string file = resource_sibling(atlas_.source_file, page.file);
        if (file.empty()) {
            log_warning("skeleton", atlas_.source_file + ": page \"" + page.file +
                                        "\" names a file outside the resources");
        }
        // A null pointer is stored for a page without a texture, so that page_textures_ keeps the
        // same indices as atlas_.pages; draw_slot skips such a page.
        Texture* texture = file.empty() ? nullptr : TextureCache::instance().add_image(file);
        if (texture) texture->set_antialias(page.linear);
        page_textures_.push_back(texture);
    }
    // Missing regions are logged once here, since draw_slot passes over them silently on each
    // draw.
    for (const SkeletonRegionAttachment& a : data_.attachments) {
        if (!atlas_.find(a.path)) {
            log_warning("skeleton", data_.source_file + ": attachment \"" + a.name +
                                        "\" has no region \"" + a.path + "\" in " +
                                        atlas_.source_file);
        }
    }
}

// Shared check of set_animation and add_animation. The result is kept in an Entry and read again
// on later steps, so the animations in data_ must not be moved or replaced while a track holds
// one.
const SkeletonAnimationData* SkeletonNode::find_animation(int track, std::string_view name) const {
    if (track < 0 || track >= track_count) {
        log_warning("skeleton", "track " + std::to_string(track) + " out of range");
        return nullptr;
    }
    const SkeletonAnimationData* animation = data_.find_animation(name);
    if (!animation) {
        log_warning("skeleton", data_.source_file + ": no animation \"" + std::string(name) + "\"");
    }
    return animation;
}

bool SkeletonNode::set_animation(int track, std::string_view name, bool loop) {
    const SkeletonAnimationData* animation = find_animation(track, name);
    if (!animation) return false;
    Track& t = tracks_[static_cast<std::size_t>(track)];
    t.queue.clear();
    t.current = Entry{animation, loop, 0, 0, std::nullopt, false};
    // Posing at once lets queries made before the next update already see the animation at time 0.
    update_pose();
    return true;
}

bool SkeletonNode::add_animation(int track, std::string_view name, bool loop, float delay) {
    const SkeletonAnimationData* animation = find_animation(track, name);
    if (!animation) return false;
    Track& t = tracks_[static_cast<std::size_t>(track)];
    delay = std::max(0.0f, delay);
    if (!t.current) {
        // The delay is stored as negative time. With a delay of 0.5 the entry starts at -0.5, and
        // update_pose ignores it until its time reaches 0.
        t.current = Entry{animation, loop, delay, -static_cast<double>(delay), std::nullopt, false};
        update_pose();
    } else {
        // Here the delay is only stored; note_completions adds it to the end of the entry ahead
        // once this one is at the front of the queue.
        t.queue.push_back(Entry{animation, loop, delay, 0, std::nullopt, false});
    }
    return true;
}

void SkeletonNode::clear_track(int track) {
    if (track < 0 || track >= track_count) return;
    tracks_[static_cast<std::size_t>(track)] = Track{};
    update_pose();
}

void SkeletonNode::clear_tracks() {
    tracks_ = {};
    update_pose();
}

std::string SkeletonNode::current_animation(int track) const {
    if (track < 0 || track >= track_count) return {};
    const Track& t = tracks_[static_cast<std::size_t>(track)];
    return t.current ? t.current->animation->name : std::string();
}

void SkeletonNode::on_enter() {
    Node::on_enter();
    schedule_update();
}

void SkeletonNode::update(double dt) {
    if (dt < 0) dt = 0;
    // Completions are collected with copies of the names, so they stay valid when a listener
    // changes the tracks or removes the node.
    std::vector<Completion> done;
    for (int track = 0; track < track_count; ++track) {
        advance(track, dt * time_scale_, done);
    }
    update_pose();
    // After the step: a listener may set animations or remove this node.
    if (!on_complete_) return;
    // The listener is copied because a call may replace on_complete_ or destroy the node. From
    // here on the loop must touch locals only, no members.
    const CompletionListener listener = on_complete_;
    for (const Completion& c : done) listener(c.track, c.name);
}

// Records the ends passed between `before` and e.time, and fixes the time at which the next queued
// entry takes over. switch_at is set once and then kept, so a loop that goes on through the delay
// does not push it back.
void SkeletonNode::note_completions(int track, Entry& e, double before,
                                    std::vector<Completion>& done) {
    const double d = e.animation->duration;
    const Track& t = tracks_[static_cast<std::size_t>(track)];
    const auto push = [&] {
        if (static_cast<int>(done.size()) < max_completions_per_step) {
            done.push_back({track, e.animation->name});
        }
    };
    // Zero duration would divide by zero below. Such an animation ends as soon as it starts: a
    // looping one reports once per step, another reports once in all, which `completed` remembers.
    if (d <= 0) {
        if (e.time < 0) return;
        if (e.loop || !e.completed) push();
        e.completed = true;
        if (!t.queue.empty() && !e.switch_at) e.switch_at = t.queue.front().delay;
        return;
    }
    // Still waiting for the delay, so nothing can have ended.
    if (before < 0 && e.time < 0) return;
    if (e.loop) {
        // Counts whole passes before and after the step. With d = 1, going from 0.8 to 1.1 moves
        // the count from 0 to 1 and reports one completion; a front entry with delay 0.25 then
        // gets switch_at 1.25.
        const double passes_before = std::floor(std::max(0.0, before) / d);
        const double passes_now = std::floor(e.time / d);
        for (double n = passes_before; n < passes_now; ++n) push();
        if (passes_now > passes_before && !t.queue.empty() && !e.switch_at) {
            e.switch_at = (passes_before + 1) * d + t.queue.front().delay;
        }
    } else {
        // Reported only on the step that crosses the end, so holding the last frame afterwards
        // stays quiet.
        if (before < d && e.time >= d) push();
        if (e.time >= d && !t.queue.empty() && !e.switch_at) {
            e.switch_at = d + t.queue.front().delay;
        }
    }
}

void SkeletonNode::advance(int track, double dt, std::vector<Completion>& done) {
    Track& t = tracks_[static_cast<std::size_t>(track)];
    // Each queued entry is visited once, so a step over many entries stays bounded.
    while (t.current) {
        Entry& e = *t.current;
        const double before = e.time;
        e.time += dt;
        note_completions(track, e, before, done);
        if (!e.switch_at || e.time < *e.switch_at || t.queue.empty()) return;
        // The time beyond the switch goes to the next entry, so no time is lost at the change: at
        // 1.5 with switch_at 1.25, the next one advances by 0.25. It must be computed before
        // t.current is replaced, because e refers to that storage.
        dt = e.time - *e.switch_at;
        t.current = t.queue.front();
        t.queue.pop_front();
        t.current->time = 0;
    }
}

void SkeletonNode::update_pose() {
    // Each pose starts again from the setup values, so a cleared or replaced animation leaves
    // nothing behind.
    for (std::size_t i = 0; i < data_.bones.size(); ++i) {
        const SkeletonBoneData& b = data_.bones[i];
        bone_pose_[i] = {b.x, b.y, b.rotation, b.scale_x, b.scale_y};
    }
    for (std::size_t i = 0; i < data_.slots.size(); ++i) {
        const SkeletonSlotData& s = data_.slots[i];
        slot_pose_[i].attachment =
            s.attachment.empty() ? std::nullopt : std::optional<std::string>(s.attachment);
        slot_pose_[i].color = s.color;
    }
    // Tracks apply in index order. A higher track replaces what a lower one set, but only for the
    // properties it has keys for.
    for (const Track& t : tracks_) {
        if (t.current && t.current->time >= 0) apply(*t.current);
    }
    compute_world();
}

void SkeletonNode::apply(const Entry& e) {
    const SkeletonAnimationData& a = *e.animation;
    const double d = a.duration;
    // A loop wraps, so time 5 with duration 2 samples at 1; otherwise the time stops at the
    // duration and the final pose holds.
    const auto time =
        static_cast<float>(e.loop && d > 0 ? std::fmod(e.time, d) : std::min(e.time, d));
    for (const SkeletonBoneTimeline& tl : a.bones) {
        const SkeletonBoneData& setup = data_.bones[static_cast<std::size_t>(tl.bone)];
        BonePose& pose = bone_pose_[static_cast<std::size_t>(tl.bone)];
        // Keys are relative to the setup pose, not to what a lower track wrote: setup 30 with key
        // 15 gives 45. Translation adds in the same way, while scale multiplies.
        if (!tl.rotate.empty()) pose.rotation = setup.rotation + sample_rotate(tl.rotate, time);
        if (!tl.translate.empty()) {
            const Vec2 v = sample_vec2(tl.translate, time);
            pose.x = setup.x + v.x;
            pose.y = setup.y + v.y;
        }
        if (!tl.scale.empty()) {
            const Vec2 v = sample_vec2(tl.scale, time);
            pose.scale_x = setup.scale_x * v.x;
            pose.scale_y = setup.scale_y * v.y;
        }
    }
    for (const SkeletonSlotTimeline& tl : a.slots) {
        SlotPose& pose = slot_pose_[static_cast<std::size_t>(tl.slot)];
        // Attachment names switch without blending. Before the first key its name already applies,
        // and a key without a name hides the slot.
        if (!tl.attachment.empty())
            pose.attachment = tl.attachment[key_at(tl.attachment, time)].name;
        if (!tl.color.empty()) pose.color = sample_color(tl.color, time);
    }
}

void SkeletonNode::compute_world() {
    // The node's scale enters at the roots and reaches all other bones through their parents.
    const Affine root = Affine::scaling(scale_, scale_);
    for (std::size_t i = 0; i < bone_pose_.size(); ++i) {
        const BonePose& p = bone_pose_[i];
        const int parent = data_.bones[i].parent;
        // Parents come first in the data, so their world transform is ready.
        const Affine& parent_world =
            parent < 0 ? root : bone_world_[static_cast<std::size_t>(parent)];
        bone_world_[i] = parent_world * local_transform(p.x, p.y, p.rotation, p.scale_x, p.scale_y);
    }
}

Affine SkeletonNode::bone_world_transform(std::string_view bone) const {
    const int i = data_.find_bone(bone);
    return i < 0 ? Affine::identity() : bone_world_[static_cast<std::size_t>(i)];
}

Vec2 SkeletonNode::bone_world_position(std::string_view bone) const {
    return bone_world_transform(bone).apply({0, 0});
}

std::string SkeletonNode::slot_attachment(std::string_view slot) const {
    const int i = data_.find_slot(slot);
    if (i < 0) return {};
    // A slot showing nothing and an unknown slot both give an empty string.
    return slot_pose_[static_cast<std::size_t>(i)].attachment.value_or(std::string());
}

SkeletonColor SkeletonNode::slot_color(std::string_view slot) const {
    const int i = data_.find_slot(slot);
    return i < 0 ? SkeletonColor{} : slot_pose_[static_cast<std::size_t>(i)].color;
}

void SkeletonNode::draw(const DrawContext& context) {
    if (context.opacity == 0) return;
    // Quads are added in slot order, so the order of the slots in the data is the drawing order.
    for (std::size_t slot = 0; slot < data_.slots.size(); ++slot) draw_slot(context, slot);
}

void SkeletonNode::draw_slot(const DrawContext& context, std::size_t slot) const {
    const SlotPose& pose = slot_pose_[slot];
    if (!pose.attachment) return;
    const SkeletonRegionAttachment* a =
        data_.find_attachment(static_cast<int>(slot), *pose.attachment);
    const SkeletonAtlasRegion* region = a ? atlas_.find(a->path) : nullptr;
    if (!region) return;
    const Texture* texture = page_textures_[static_cast<std::size_t>(region->page)];
    const SkeletonAtlasPage& page = atlas_.pages[static_cast<std::size_t>(region->page)];
    if (!texture) return;

    // The whole original picture spans width x height; the stored part sits at its offset.
    const float w = a->has_size ? a->width : static_cast<float>(region->original_width);
    const float h = a->has_size ? a->height : static_cast<float>(region->original_height);
    // Converts original picture pixels to attachment units. For an original 100 wide, an
    // attachment 200 wide gives kx = 2; a stored part 80 wide at offset 10 then runs from -100 +
    // 20 = -80 to 80.
    const float kx = region->original_width > 0 ? w / region->original_width : 0;
    const float ky = region->original_height > 0 ? h / region->original_height : 0;
    const float x0 = -w * 0.5f + region->offset_x * kx;
    const float y0 = -h * 0.5f + region->offset_y * ky;
    const float x1 = x0 + region->width * kx;
    const float y1 = y0 + region->height * ky;

    const float pw = static_cast<float>(page.width);
    const float ph = static_cast<float>(page.height);
    const float left = region->x / pw;
    const float top = region->y / ph;
    // A rotated region takes up height by width on the page, so the extents swap. At x = 64 with
    // width 32 and height 16 on a page 256 wide, right is 80 / 256 when rotated and 96 / 256
    // otherwise.
    const float right = (region->x + (region->rotated ? region->height : region->width)) / pw;
    const float bottom = (region->y + (region->rotated ? region->width : region->height)) / ph;
    // Lower left, lower right, upper right, upper left; a region stored turned clockwise
    // has the picture's lower left at its top left.
    const float u[4] = {left, region->rotated ? left : right, right,
                        region->rotated ? right : left};
    const float v[4] = {region->rotated ? top : bottom, bottom, region->rotated ? bottom : top,
                        top};

    // Read right to left: attachment to bone, bone to node, node to window.
    const Affine to_window = context.to_window *
                             bone_world_[static_cast<std::size_t>(data_.slots[slot].bone)] *
                             local_transform(a->x, a->y, a->rotation, a->scale_x, a->scale_y);
    const Color3 tint = color();
    const SkeletonColor& sc = pose.color;
    // Slot and attachment colors are fractions, while the node's tint and opacity are divided by
    // 255 to match. Alpha is not multiplied into the color channels here.
    const Color4 rgba{to_byte(sc.r * a->color.r * tint.r / 255.0f),
                      to_byte(sc.g * a->color.g * tint.g / 255.0f),
                      to_byte(sc.b * a->color.b * tint.b / 255.0f),
                      to_byte(sc.a * a->color.a * context.opacity / 255.0f)};
    // The corner order must match that of u and v above.
    const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = to_window.apply(corners[i]);
        quad[i] = Vertex{p.x, p.y, rgba, u[i], v[i]};
    }
    context.list.add_quad(texture->handle(), BlendMode::normal, quad);
}

}  // namespace engine
