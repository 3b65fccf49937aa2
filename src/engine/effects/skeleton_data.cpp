#include "engine/effects/skeleton_data.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/readers/json_fields.h"
#include "engine/readers/reader_limits.h"
#include "engine/readers/reader_log.h"
#include "engine/core/log.h"

namespace engine {

namespace {

using json = JsonFieldReader::json;

constexpr SkeletonLimits kLimits;

std::string more_than(std::size_t limit, const char* what) {
    return "more than " + std::to_string(limit) + " " + what;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "rrggbbaa" or "rrggbb".
std::optional<SkeletonColor> parse_color(std::string_view text) {
    // Both lengths are even, so text[i + 1] below stays inside the text. "#ff8000" has seven
    // characters and is refused.
    if (text.size() != 8 && text.size() != 6) return std::nullopt;
    // Alpha stays 1 when only six digits are given: "ff8000" becomes 1, 128 / 255 (about 0.5), 0
    // and 1.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = hex_digit(text[i]);
        const int lo = hex_digit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return SkeletonColor{channels[0], channels[1], channels[2], channels[3]};
}

// Each read step returns false as soon as something is wrong, and parse_skeleton_data then logs
// error(). After a failure data_ may be half filled, so it is taken only when read() has
// succeeded.
class SkeletonReader : public JsonFieldReader {
public:
    explicit SkeletonReader(std::string_view source) { data_.source_file = std::string(source); }

    bool read(const json& root) {
        if (!root.is_object()) return fail("", "not a JSON object");
        return read_bones(root) && read_slots(root) && read_skins(root) && read_animations(root);
    }

    SkeletonData& data() { return data_; }

private:
    // An empty hex string leaves `out` as the caller set it, so the colour's default applies; any
    // other string must parse or the whole read fails.
    bool color(const json& object, const char* key, const std::string& path, SkeletonColor& out) {
        std::string hex;
        if (!text(object, key, path, hex)) return false;
        if (hex.empty()) return true;
        const auto parsed = parse_color(hex);
        if (!parsed) return fail(at(path, key), "bad colour \"" + hex + "\"");
        out = *parsed;
        return true;
    }

    bool read_bones(const json& root) {
        const auto it = root.find("bones");
        // Bones are the one section that must be present and filled; slots, skins and animations
        // may be missing.
        if (it == root.end() || !it->is_array() || it->empty()) return fail("bones", "no bones");
        if (it->size() > kLimits.max_bones) return fail("bones", more_than(kLimits.max_bones, "bones"));
        for (std::size_t i = 0; i < it->size(); ++i) {
            if (!read_bone((*it)[i], item("bones", i))) return false;
        }
        return true;
    }

    bool read_bone(const json& object, const std::string& path) {
        if (!object.is_object()) return fail(path, "bad bone");
        SkeletonBoneData bone;
        std::string parent;
        if (!required_text(object, "name", path, bone.name) ||
            !text(object, "parent", path, parent)) {
            return false;
        }
        if (data_.find_bone(bone.name) >= 0) return fail(path, "bone \"" + bone.name + "\" twice");
        if (!parent.empty()) {
            // This bone is not stored yet, so its parent must come earlier in the array. A
            // parent's index is therefore smaller than its child's, which rules out cycles and a
            // bone being its own parent: bone 3 can only hang from bone 0, 1 or 2.
            bone.parent = data_.find_bone(parent);
            if (bone.parent < 0) return fail(at(path, "parent"), "unknown bone \"" + parent + "\"");
        }
        const bool ok = number(object, "x", path, bone.x) && number(object, "y", path, bone.y) &&
                        number(object, "rotation", path, bone.rotation) &&
                        number(object, "scaleX", path, bone.scale_x) &&
                        number(object, "scaleY", path, bone.scale_y) &&
                        number(object, "length", path, bone.length);
        if (ok) data_.bones.push_back(std::move(bone));
        return ok;
    }

    bool read_slots(const json& root) {
        const auto it = root.find("slots");
        if (it == root.end()) return true;
        if (!it->is_array()) return fail("slots", "expected an array");
        if (it->size() > kLimits.max_slots) return fail("slots", more_than(kLimits.max_slots, "slots"));
        for (std::size_t i = 0; i < it->size(); ++i) {
            if (!read_slot((*it)[i], item("slots", i))) return false;
        }
        return true;
    }

    bool read_slot(const json& object, const std::string& path) {
        if (!object.is_object()) return fail(path, "bad slot");
        SkeletonSlotData slot;
        std::string bone;
        if (!required_text(object, "name", path, slot.name) ||
            !required_text(object, "bone", path, bone) ||
            !nullable_text(object, "attachment", path, slot.attachment) ||
            !color(object, "color", path, slot.color)) {
            return false;
        }
        if (data_.find_slot(slot.name) >= 0) return fail(path, "slot \"" + slot.name + "\" twice");
        // A failed lookup ends the read, so a stored slot holds a valid index into bones.
        slot.bone = data_.find_bone(bone);
        if (slot.bone < 0) return fail(at(path, "bone"), "unknown bone \"" + bone + "\"");
        data_.slots.push_back(std::move(slot));
        return true;
    }

    // Both layouts: {"default": {...}} and [{"name": "default", "attachments": {...}}].
    const json* default_skin(const json& root) {
        // The result points into root and is usable only while root lives. Null means there is no
        // default skin, or one in the array layout without attachments; read_skins takes both as
        // nothing to read.
        const auto it = root.find("skins");
        if (it == root.end()) return nullptr;
        if (it->is_object()) {
            const auto skin = it->find("default");
            return skin != it->end() ? &*skin : nullptr;
        }
        if (!it->is_array()) return nullptr;
        for (const json& skin : *it) {
            // value() throws on anything but an object, so is_object() has to be tested first. A
            // name that is not a string simply compares unequal and the entry is passed over.
            if (!skin.is_object() || skin.value("name", json()) != "default") continue;
            const auto attachments = skin.find("attachments");
            return attachments != skin.end() ? &*attachments : nullptr;
        }
        return nullptr;
    }

    bool read_skins(const json& root) {
        const json* skin = default_skin(root);
        if (!skin) return true;
        if (!skin->is_object()) return fail("skins.default", "expected an object");
        for (const auto& [slot_name, entries] : skin->items()) {
            const std::string path = at("skins.default", slot_name);
            const int slot = data_.find_slot(slot_name);
            if (slot < 0) return fail(path, "unknown slot");
            if (!entries.is_object()) return fail(path, "expected an object");
            for (const auto& [name, attachment] : entries.items()) {
                if (!read_attachment(slot, name, attachment, at(path, name))) return false;
            }
        }
        return true;
    }

    bool read_attachment(int slot, const std::string& name, const json& object,
                         const std::string& path) {
        if (!object.is_object()) return fail(path, "bad attachment");
        // An attachment that gives no type is read as a region. Any other type returns true
        // without being stored, so find_attachment later gives null for it.
        std::string type = "region";
        if (!text(object, "type", path, type)) return false;
        if (type != "region") return true;  // meshes and the like are not drawn
        SkeletonRegionAttachment a;
        a.slot = slot;
        // The key in the skin serves as lookup name and as picture path, and a path field replaces
        // only the latter: "head" with path "face/head" is still found as "head".
        a.name = name;
        a.path = name;
        // Needs both fields: with width alone has_size stays false, even though the width is still
        // read below.
        a.has_size = object.contains("width") && object.contains("height");
        const bool ok =
            text(object, "path", path, a.path) && number(object, "x", path, a.x) &&
            number(object, "y", path, a.y) && number(object, "rotation", path, a.rotation) &&
            number(object, "scaleX", path, a.scale_x) && number(object, "scaleY", path, a.scale_y) &&
            number(object, "width", path, a.width) && number(object, "height", path, a.height) &&
            color(object, "color", path, a.color);
        if (ok) data_.attachments.push_back(std::move(a));
        return ok;
    }

    bool read_animations(const json& root) {
        const auto it = root.find("animations");
        if (it == root.end()) return true;
        if (!it->is_object()) return fail("animations", "expected an object");
        if (it->size() > kLimits.max_animations)
            return fail("animations", more_than(kLimits.max_animations, "animations"));
        for (const auto& [name, animation] : it->items()) {
            const std::string path = at("animations", name);
            if (!animation.is_object()) return fail(path, "expected an object");
            SkeletonAnimationData data;
            data.name = name;
            if (!read_bone_timelines(animation, path, data) ||
                !read_slot_timelines(animation, path, data)) {
                return false;
            }
            data_.animations.push_back(std::move(data));
        }
        return true;
    }

    // Iterates the keys of one timeline array, checking order and counting the duration.
    template <typename ReadKey>
    bool keys(const json& list, const std::string& path, SkeletonAnimationData& animation,
              ReadKey read_key) {
        // read_key gets a key only after its time has been checked, and returning false from it
        // stops the list. Times may repeat but not fall: 0, 0.5, 0.5 passes, while 0, 0.5, 0.4
        // fails at the third key.
        if (!list.is_array()) return fail(path, "expected an array");
        if (list.size() > kLimits.max_keys) return fail(path, more_than(kLimits.max_keys, "keys"));
        float last = -std::numeric_limits<float>::max();
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& key = list[i];
            const std::string key_path = item(path, i);
            float time = 0;
            if (!key.is_object()) return fail(key_path, "bad key");
            if (!number(key, "time", key_path, time)) return false;
            if (time < last || time < 0) return fail(key_path, "time goes backwards");
            last = time;
            // The same animation object is passed for all its timelines, so duration ends up as
            // the latest key time among them: rotate keys up to 1.2 and color keys up to 0.8 give
            // 1.2.
            animation.duration = std::max(animation.duration, time);
            if (!read_key(key, key_path, time)) return false;
        }
        return true;
    }

    // Only the string "stepped" is told apart; a missing curve, an array or any other value
    // becomes linear.
    static SkeletonCurve curve(const json& key) {
        const auto it = key.find("curve");
        return it != key.end() && *it == "stepped" ? SkeletonCurve::stepped : SkeletonCurve::linear;
    }

    // Both axes start at `fallback`, which is 0 for translate and 1 for scale, the values that
    // leave a bone unchanged. With 0 for scale, an axis left out of a key would flatten the bone.
    bool read_vec2_keys(const json& list, const std::string& path, float fallback,
                        SkeletonAnimationData& animation, std::vector<SkeletonVec2Key>& out) {
        return keys(list, path, animation, [&](const json& key, const std::string& p, float time) {
            SkeletonVec2Key k{time, fallback, fallback, curve(key)};
            if (!number(key, "x", p, k.x) || !number(key, "y", p, k.y)) return false;
            out.push_back(k);
            return true;
        });
    }

    bool read_bone_timeline(const std::string& bone_name, const json& timelines,
                            const std::string& path, SkeletonAnimationData& animation) {
        SkeletonBoneTimeline t;
        t.bone = data_.find_bone(bone_name);
        if (t.bone < 0) return fail(path, "unknown bone");
        if (!timelines.is_object()) return fail(path, "expected an object");
        for (const auto& [kind, list] : timelines.items()) {
            const std::string list_path = at(path, kind);
            // Kinds other than these three leave ok true and are passed over. keys() does not run
            // on them, so their times do not count towards the duration.
            bool ok = true;
            if (kind == "rotate") {
                ok = keys(list, list_path, animation,
                          [&](const json& key, const std::string& p, float time) {
                              SkeletonRotateKey k{time, 0, curve(key)};
                              if (!number(key, "angle", p, k.angle)) return false;
                              t.rotate.push_back(k);
                              return true;
                          });
            } else if (kind == "translate") {
                ok = read_vec2_keys(list, list_path, 0, animation, t.translate);
            } else if (kind == "scale") {
                ok = read_vec2_keys(list, list_path, 1, animation, t.scale);
            }
            if (!ok) return false;
        }
        // Stored even when no kind matched, so a timeline can have all its lists empty.
        animation.bones.push_back(std::move(t));
        return true;
    }

    bool read_bone_timelines(const json& animation_json, const std::string& path,
                             SkeletonAnimationData& animation) {
        const auto it = animation_json.find("bones");
        if (it == animation_json.end()) return true;
        const std::string bones_path = at(path, "bones");
        if (!it->is_object()) return fail(bones_path, "expected an object");
        for (const auto& [bone, timelines] : it->items()) {
            if (!read_bone_timeline(bone, timelines, at(bones_path, bone), animation)) return false;
        }
        return true;
    }

    // Works like read_bone_timeline, with attachment and color as the known kinds. Attachment keys
    // store no curve, as a name has nothing to interpolate.
    bool read_slot_timeline(const std::string& slot_name, const json& timelines,
                            const std::string& path, SkeletonAnimationData& animation) {
        SkeletonSlotTimeline t;
        t.slot = data_.find_slot(slot_name);
        if (t.slot < 0) return fail(path, "unknown slot");
        if (!timelines.is_object()) return fail(path, "expected an object");
        for (const auto& [kind, list] : timelines.items()) {
            const std::string list_path = at(path, kind);
            bool ok = true;
            if (kind == "attachment") {
                ok = keys(list, list_path, animation,
                          [&](const json& key, const std::string& p, float time) {
                              SkeletonAttachmentKey k{time, std::nullopt};
                              std::string name;
                              if (!nullable_text(key, "name", p, name)) return false;
                              // A missing name and a null name both leave nullopt, which stays
                              // distinct from an empty string. contains() has to come first,
                              // because key is const and operator[] on a const object must not be
                              // given a missing key.
                              if (key.contains("name") && !key["name"].is_null()) k.name = name;
                              t.attachment.push_back(std::move(k));
                              return true;
                          });
            } else if (kind == "color") {
                ok = keys(list, list_path, animation,
                          [&](const json& key, const std::string& p, float time) {
                              SkeletonColorKey k{time, {}, curve(key)};
                              if (!color(key, "color", p, k.color)) return false;
                              t.color.push_back(k);
                              return true;
                          });
            }
            if (!ok) return false;
        }
        animation.slots.push_back(std::move(t));
        return true;
    }

    bool read_slot_timelines(const json& animation_json, const std::string& path,
                             SkeletonAnimationData& animation) {
        const auto it = animation_json.find("slots");
        if (it == animation_json.end()) return true;
        const std::string slots_path = at(path, "slots");
        if (!it->is_object()) return fail(slots_path, "expected an object");
        for (const auto& [slot, timelines] : it->items()) {
            if (!read_slot_timeline(slot, timelines, at(slots_path, slot), animation)) return false;
        }
        return true;
    }

    SkeletonData data_;
};

void report(std::string_view source, const std::string& what) {
    log_warning("skeleton", std::string(source) + ": " + what);
}

}  // namespace

// Linear search for the index, or -1. Indexes handed out while reading stay right because bones
// are only appended.
int SkeletonData::find_bone(std::string_view name) const {
    for (std::size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int SkeletonData::find_slot(std::string_view name) const {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Gives the first animation of that name, or null. The pointer leads into the animations vector,
// so it is lost when that vector grows or is destroyed.
const SkeletonAnimationData* SkeletonData::find_animation(std::string_view name) const {
    for (const auto& animation : animations) {
        if (animation.name == name) return &animation;
    }
    return nullptr;
}

// Slot and name must both match, because the same attachment name may occur under several slots.
// Stored slots are never negative, so a -1 from find_slot finds nothing here.
const SkeletonRegionAttachment* SkeletonData::find_attachment(int slot,
                                                              std::string_view name) const {
    for (const auto& attachment : attachments) {
        if (attachment.slot == slot && attachment.name == name) return &attachment;
    }
    return nullptr;
}

// Each early return gives a default SkeletonData, while a successful read has stored at least one
// bone.
SkeletonData parse_skeleton_data(std::string_view text, std::string_view source) {
    if (text.size() > kLimits.max_bytes) {
        report(source, "larger than " + std::to_string(kLimits.max_bytes) + " bytes");
        return {};
    }
    // Runs on the raw text, so input nested too deeply is turned away before a tree is built from
    // it.
    if (json_nesting_depth(text) > kLimits.max_depth) {
        report(source, "nested deeper than " + std::to_string(kLimits.max_depth) + " levels");
        return {};
    }
    // The last argument switches exceptions off: malformed text yields a discarded value, tested
    // next, instead of throwing.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        report(source, "not JSON");
        return {};
    }
    SkeletonReader reader(source);
    if (!reader.read(root)) {
        report(source, reader.error());
        return {};
    }
    // root is destroyed at this return, which does no harm because the result keeps its own
    // strings and numbers. data() returns a reference, so the move is what avoids copying
    // everything.
    return std::move(reader.data());
}

SkeletonData load_skeleton_data(const std::string& path) {
    std::string text;
    if (!read_resource_text("skeleton", path, kLimits.max_bytes, text)) return {};
    // The path doubles as the source name in log lines and in source_file.
    return parse_skeleton_data(text, path);
}

}  // namespace engine
