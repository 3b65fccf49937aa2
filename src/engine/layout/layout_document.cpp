#include "engine/layout/layout_document.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/readers/json_fields.h"
#include "engine/readers/reader_log.h"
#include "engine/core/resource_names.h"

namespace engine {
namespace {

constexpr std::pair<const char*, LayoutNodeType> kTypeNames[] = {
    {"node", LayoutNodeType::node},
    {"sprite", LayoutNodeType::sprite},
    {"image", LayoutNodeType::image},
    {"button", LayoutNodeType::button},
    {"loading_bar", LayoutNodeType::loading_bar},
    {"text_bmfont", LayoutNodeType::text_bmfont},
    {"label_atlas", LayoutNodeType::label_atlas},
    {"panel", LayoutNodeType::panel},
    {"layout", LayoutNodeType::layout},
};

using json = JsonFieldReader::json;

std::uint8_t clamp_byte(double v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
}

class DocumentReader : public JsonFieldReader {
public:
    explicit DocumentReader(const LayoutLimits& limits) : limits_(limits) {}

    // The last ease name that was not known (read as linear), for one log line.
    const std::string& unknown_ease() const { return unknown_ease_; }

    bool read(const json& doc, LayoutDocument& out) {
        if (!doc.is_object()) return fail("", "the document is not an object");
        if (doc.contains("version")) {
            int version = 0;
            if (!integer(doc, "version", "", version)) return false;
            if (version > 1)
                return fail("version", "unsupported version " + std::to_string(version));
        }
        if (!doc.contains("root")) return fail("", "no root node");
        out.root = std::make_unique<LayoutNodeDesc>();
        if (!node(doc["root"], "root", 0, *out.root)) return false;
        if (doc.contains("timeline")) {
            out.timeline.emplace();
            if (!timeline(doc["timeline"], "timeline", *out.timeline)) return false;
        }
        return true;
    }

private:
    bool pair_value(const json& v, const std::string& path, LayoutPair& out) {
        if (!v.is_array() || v.size() != 2) return fail(path, "expected [x, y]");
        return number_value(v[0], path, out.x) && number_value(v[1], path, out.y);
    }

    bool pair(const json& obj, const char* key, const std::string& path,
              std::optional<LayoutPair>& out) {
        if (!obj.contains(key)) return true;
        out.emplace();
        return pair_value(obj[key], at(path, key), *out);
    }

    bool pair(const json& obj, const char* key, const std::string& path, LayoutPair& out) {
        return !obj.contains(key) || pair_value(obj[key], at(path, key), out);
    }

    // A number scales both axes alike.
    bool scale_value(const json& v, const std::string& path, LayoutPair& out) {
        if (!v.is_number()) return pair_value(v, path, out);
        if (!number_value(v, path, out.x)) return false;
        out.y = out.x;
        return true;
    }

    bool byte_value(const json& v, const std::string& path, std::uint8_t& out) {
        float f = 0;
        if (!number_value(v, path, f)) return false;
        out = clamp_byte(f);
        return true;
    }

    bool byte(const json& obj, const char* key, const std::string& path, std::uint8_t& out) {
        return !obj.contains(key) || byte_value(obj[key], at(path, key), out);
    }

    bool color_value(const json& v, const std::string& path, LayoutColor& out) {
        if (!v.is_array() || v.size() != 3) return fail(path, "expected [r, g, b]");
        for (std::size_t i = 0; i < 3; ++i)
            if (!byte_value(v[i], path, out[i])) return false;
        return true;
    }

    bool color(const json& obj, const char* key, const std::string& path, LayoutColor& out) {
        return !obj.contains(key) || color_value(obj[key], at(path, key), out);
    }

    bool picture_value(const json& v, const std::string& path, PictureSource& out) {
        if (v.is_string()) {
            out.file = v.get<std::string>();
            if (out.file.empty() || is_contained_name(out.file)) return true;
            return fail(path, "\"" + out.file + "\" names a file outside the resources");
        }
        if (!v.is_object()) return fail(path, "expected a file name or {\"frame\": ...}");
        if (!resource_name(v, "file", path, out.file) || !text(v, "frame", path, out.frame) ||
            !resource_name(v, "plist", path, out.plist))
            return false;
        if (out.empty()) return fail(path, "names neither a file nor a frame");
        return true;
    }

    bool picture(const json& obj, const char* key, const std::string& path, PictureSource& out) {
        return !obj.contains(key) || picture_value(obj[key], at(path, key), out);
    }

    // Nodes.
    bool node(const json& v, const std::string& path, int depth, LayoutNodeDesc& out) {
        if (!v.is_object()) return fail(path, "expected a node object");
        if (depth > limits_.max_depth) return fail(path, "nodes nested too deeply");
        if (++node_count_ > limits_.max_nodes) return fail(path, "too many nodes");
        if (!common(v, path, out) || !type_keys(v, path, out)) return false;
        if (!v.contains("children")) return true;
        const json& kids = v["children"];
        const std::string kids_path = at(path, "children");
        if (!kids.is_array()) return fail(kids_path, "expected an array of nodes");
        out.children.resize(kids.size());
        for (std::size_t i = 0; i < kids.size(); ++i) {
            const std::string p = kids_path + "[" + std::to_string(i) + "]";
            if (!node(kids[i], p, depth + 1, out.children[i])) return false;
        }
        return true;
    }

    bool node_type(const json& v, const std::string& path, LayoutNodeType& out) {
        std::string name = "node";
        if (!text(v, "type", path, name)) return false;
        for (const auto& [text_name, type] : kTypeNames) {
            if (name == text_name) {
                out = type;
                return true;
            }
        }
        return fail(at(path, "type"), "unknown type \"" + name + "\"");
    }

    bool common(const json& v, const std::string& path, LayoutNodeDesc& out) {
        if (v.contains("scale") && !scale_value(v["scale"], at(path, "scale"), out.scale))
            return false;
        return text(v, "name", path, out.name) && node_type(v, path, out.type) &&
               pair(v, "position", path, out.position) && pair(v, "anchor", path, out.anchor) &&
               pair(v, "size", path, out.size) && number(v, "rotation", path, out.rotation) &&
               boolean(v, "visible", path, out.visible) && byte(v, "opacity", path, out.opacity) &&
               color(v, "color", path, out.color) && integer(v, "z", path, out.z) &&
               integer(v, "tag", path, out.tag);
    }

    bool type_keys(const json& v, const std::string& path, LayoutNodeDesc& out) {
        switch (out.type) {
            case LayoutNodeType::sprite:
            case LayoutNodeType::image:
                return sprite_keys(v, path, out);
            case LayoutNodeType::button:
                return button_keys(v, path, out);
            case LayoutNodeType::loading_bar:
                return bar_keys(v, path, out);
            case LayoutNodeType::text_bmfont:
                return resource_name(v, "font", path, out.font) && text(v, "text", path, out.text);
            case LayoutNodeType::label_atlas:
                return label_atlas_keys(v, path, out);
            case LayoutNodeType::panel:
                return panel_keys(v, path, out);
            case LayoutNodeType::layout:
                if (!resource_name(v, "file", path, out.file)) return false;
                return !out.file.empty() || fail(at(path, "file"), "a layout node needs a file");
            case LayoutNodeType::node:
                return true;
        }
        return true;
    }

    bool sprite_keys(const json& v, const std::string& path, LayoutNodeDesc& out) {
        if (!resource_name(v, "file", path, out.picture.file) ||
            !text(v, "frame", path, out.picture.frame) ||
            !resource_name(v, "plist", path, out.picture.plist))
            return false;
        if (v.contains("flip")) {
            const json& f = v["flip"];
            if (!f.is_array() || f.size() != 2 || !f[0].is_boolean() || !f[1].is_boolean())
                return fail(at(path, "flip"), "expected [true|false, true|false]");
            out.flip_x = f[0].get<bool>();
            out.flip_y = f[1].get<bool>();
        }
        std::string blend = "normal";
        if (!text(v, "blend", path, blend)) return false;
        if (blend != "normal" && blend != "additive")
            return fail(at(path, "blend"), "expected \"normal\" or \"additive\"");
        out.additive = blend == "additive";
        return true;
    }

    bool button_keys(const json& v, const std::string& path, LayoutNodeDesc& out) {
        if (!picture(v, "normal", path, out.normal) || !picture(v, "pressed", path, out.pressed) ||
            !picture(v, "disabled", path, out.disabled) ||
            !boolean(v, "enabled", path, out.enabled))
            return false;
        if (!v.contains("title")) return true;
        const json& t = v["title"];
        const std::string p = at(path, "title");
        if (!t.is_object()) return fail(p, "expected {\"text\": ..., \"font\": ...}");
        return text(t, "text", p, out.title_text) && resource_name(t, "font", p, out.title_font) &&
               color(t, "color", p, out.title_color);
    }

    bool bar_keys(const json& v, const std::string& path, LayoutNodeDesc& out) {
        if (!picture(v, "texture", path, out.texture) || !number(v, "percent", path, out.percent))
            return false;
        out.percent = std::clamp(out.percent, 0.0f, 100.0f);
        std::string direction = "left";
        if (!text(v, "direction", path, direction)) return false;
        if (direction != "left" && direction != "right")
            return fail(at(path, "direction"), "expected \"left\" or \"right\"");
        out.fill_from_right = direction == "right";
        return true;
    }

    bool label_atlas_keys(const json& v, const std::string& path, LayoutNodeDesc& out) {
        std::string start = "0";
        if (!resource_name(v, "chars", path, out.picture.file) || !pair(v, "cell", path, out.cell) ||
            !text(v, "start", path, start) || !text(v, "text", path, out.text))
            return false;
        if (start.size() != 1) return fail(at(path, "start"), "expected one character");
        const auto cell_fits = [&](float side) {
            return side > 0 && side <= static_cast<float>(limits_.max_cell_pixels);
        };
        if (!cell_fits(out.cell.x) || !cell_fits(out.cell.y))
            return fail(at(path, "cell"), "expected a size above 0 and at most " +
                                              std::to_string(limits_.max_cell_pixels));
        out.start_char = start[0];
        return true;
    }

    bool panel_keys(const json& v, const std::string& path, LayoutNodeDesc& out) {
        if (v.contains("background_color")) {
            out.background_color.emplace();
            if (!color_value(v["background_color"], at(path, "background_color"),
                             *out.background_color))
                return false;
        }
        return byte(v, "background_opacity", path, out.background_opacity) &&
               picture(v, "background", path, out.background) && boolean(v, "clip", path, out.clip);
    }

    // Timeline.
    bool timeline(const json& v, const std::string& path, TimelineDesc& out) {
        if (!v.is_object()) return fail(path, "expected a timeline object");
        int duration = -1;
        if (!integer(v, "duration", path, duration) || !number(v, "fps", path, out.fps) ||
            !number(v, "speed", path, out.speed))
            return false;
        if (!(out.fps > 0 && out.fps <= limits_.max_fps))
            return fail(at(path, "fps"), "expected a number above 0 and at most " +
                                             std::to_string(static_cast<int>(limits_.max_fps)));
        if (!(out.speed > 0 && out.speed <= limits_.max_speed))
            return fail(at(path, "speed"), "expected a number above 0 and at most " +
                                               std::to_string(static_cast<int>(limits_.max_speed)));
        if (!tracks(v, path, out) || !animations(v, path, out)) return false;
        if (duration < -1 || duration > limits_.max_frame)
            return fail(at(path, "duration"), "out of range");
        out.duration = duration >= 0 ? duration : last_key_frame(out);
        return true;
    }

    static int last_key_frame(const TimelineDesc& t) {
        int last = 0;
        for (const TimelineTrack& track : t.tracks)
            if (!track.keys.empty()) last = std::max(last, track.keys.back().frame);
        return last;
    }

    bool tracks(const json& v, const std::string& path, TimelineDesc& out) {
        if (!v.contains("tracks")) return true;
        const json& list = v["tracks"];
        const std::string p = at(path, "tracks");
        if (!list.is_array()) return fail(p, "expected an array of tracks");
        if (list.size() > limits_.max_tracks) return fail(p, "too many tracks");
        out.tracks.resize(list.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!track(list[i], p + "[" + std::to_string(i) + "]", out.tracks[i])) return false;
        return true;
    }

    bool track(const json& v, const std::string& path, TimelineTrack& out) {
        if (!v.is_object()) return fail(path, "expected a track object");
        std::string property;
        if (!text(v, "node", path, out.node) || !text(v, "property", path, property)) return false;
        const auto parsed = track_property_from_name(property);
        if (!parsed) return fail(at(path, "property"), "unknown property \"" + property + "\"");
        out.property = *parsed;
        if (!v.contains("keys")) return true;
        const json& keys = v["keys"];
        const std::string p = at(path, "keys");
        if (!keys.is_array()) return fail(p, "expected an array of keys");
        if (keys.size() > limits_.max_keys) return fail(p, "too many keys");
        out.keys.resize(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (!key(keys[i], p + "[" + std::to_string(i) + "]", out.property, out.keys[i]))
                return false;
        order_keys(out.keys);
        return true;
    }

    // Sorted by frame; of two keys on one frame the later one in the document stays.
    static void order_keys(std::vector<TimelineKey>& keys) {
        std::stable_sort(keys.begin(), keys.end(), [](const TimelineKey& a, const TimelineKey& b) {
            return a.frame < b.frame;
        });
        std::vector<TimelineKey> unique;
        for (TimelineKey& k : keys) {
            if (!unique.empty() && unique.back().frame == k.frame)
                unique.back() = std::move(k);
            else
                unique.push_back(std::move(k));
        }
        keys = std::move(unique);
    }

    bool key(const json& v, const std::string& path, TrackProperty property, TimelineKey& out) {
        if (!v.is_object()) return fail(path, "expected a key object");
        if (!v.contains("frame")) return fail(path, "key without frame");
        if (!integer(v, "frame", path, out.frame)) return false;
        if (out.frame < 0 || out.frame > limits_.max_frame)
            return fail(at(path, "frame"), "out of range");
        if (!v.contains("value")) return fail(path, "key without value");
        if (!key_value(v["value"], at(path, "value"), property, out.value)) return false;
        std::string ease = "linear";
        if (!text(v, "ease", path, ease)) return false;
        const auto parsed = ease_from_name(ease);
        if (!parsed) unknown_ease_ = ease;
        out.ease = parsed.value_or(Ease::linear);
        return true;
    }

    bool key_value(const json& v, const std::string& path, TrackProperty property, KeyValue& out) {
        LayoutPair pair_out;
        LayoutColor c{};
        switch (property) {
            case TrackProperty::position:
            case TrackProperty::anchor:
                if (!pair_value(v, path, pair_out)) return false;
                out.number = {pair_out.x, pair_out.y, 0};
                return true;
            case TrackProperty::scale:
                if (!scale_value(v, path, pair_out)) return false;
                out.number = {pair_out.x, pair_out.y, 0};
                return true;
            case TrackProperty::color:
                if (!color_value(v, path, c)) return false;
                out.number = {float(c[0]), float(c[1]), float(c[2])};
                return true;
            case TrackProperty::opacity:
                if (!byte_value(v, path, c[0])) return false;
                out.number[0] = c[0];
                return true;
            case TrackProperty::x:
            case TrackProperty::y:
            case TrackProperty::rotation:
            case TrackProperty::percent:
                return number_value(v, path, out.number[0]);
            case TrackProperty::visible:
                if (!v.is_boolean()) return fail(path, "expected true or false");
                out.flag = v.get<bool>();
                return true;
            case TrackProperty::frame:
                return picture_value(v, path, out.picture);
            case TrackProperty::text:
                if (!v.is_string()) return fail(path, "expected a string");
                out.text = v.get<std::string>();
                return true;
        }
        return true;
    }

    bool animations(const json& v, const std::string& path, TimelineDesc& out) {
        if (!v.contains("animations")) return true;
        const json& list = v["animations"];
        const std::string p = at(path, "animations");
        if (!list.is_array()) return fail(p, "expected an array");
        if (list.size() > limits_.max_tracks) return fail(p, "too many animations");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string ip = p + "[" + std::to_string(i) + "]";
            TimelineAnimation a;
            if (!list[i].is_object()) return fail(ip, "expected {name, start, end}");
            if (!text(list[i], "name", ip, a.name) || !integer(list[i], "start", ip, a.start) ||
                !integer(list[i], "end", ip, a.end))
                return false;
            if (a.start < 0 || a.end < a.start) return fail(ip, "bad frame range");
            out.animations.push_back(std::move(a));
        }
        return true;
    }

    const LayoutLimits& limits_;
    std::size_t node_count_ = 0;
    std::string unknown_ease_;
};

LayoutDocument reject(std::string_view source, std::string_view what) {
    log_reader_error("layout", source, what);
    return {};
}

}  // namespace

LayoutDocument parse_layout_document(std::string_view text, std::string_view source,
                                     const LayoutLimits& limits) {
    if (text.size() > limits.max_bytes) return reject(source, "file too large");
    // Two brackets per tree level (node object, children array) plus the timeline's own.
    if (json_nesting_depth(text) > 2 * limits.max_depth + 8)
        return reject(source, "nested too deeply");
    json doc;
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        return reject(source, "not valid JSON (byte " + std::to_string(e.byte) + ")");
    } catch (const json::exception&) {  // a number beyond double, for one
        return reject(source, "not valid JSON (a number out of range)");
    }
    LayoutDocument out;
    DocumentReader reader(limits);
    if (!reader.read(doc, out)) return reject(source, reader.error());
    if (!reader.unknown_ease().empty())
        log_reader_error("layout", source,
                         "unknown ease \"" + reader.unknown_ease() + "\" reads as linear");
    return out;
}

}  // namespace engine
