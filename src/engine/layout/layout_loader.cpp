#include "engine/layout/layout_loader.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/draw/picture.h"
#include "engine/draw/sprite.h"
#include "engine/layout/layout_document.h"
#include "engine/readers/reader_log.h"
#include "engine/scene/director.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image_view.h"
#include "engine/widgets/label_atlas.h"
#include "engine/widgets/loading_bar.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/text_bmfont.h"

namespace engine {
namespace {

constexpr LayoutLimits kLimits;

struct CachedDocument {
    LayoutDocument document;
    std::shared_ptr<const TimelineDesc> timeline;
    std::size_t node_count = 0;  // of its own tree, not counting what it inserts
};

std::size_t count_nodes(const LayoutNodeDesc& d) {
    std::size_t n = 1;
    for (const LayoutNodeDesc& child : d.children) n += count_nodes(child);
    return n;
}

using DocumentCache = std::map<std::string, std::shared_ptr<const CachedDocument>, std::less<>>;

DocumentCache& cache() {
    // Never destroyed, like the texture cache: the director may still clear it at exit.
    static DocumentCache& documents = []() -> DocumentCache& {
        auto* made = new DocumentCache;
        Director::instance().attach([made] { made->clear(); });
        return *made;
    }();
    return documents;
}

std::shared_ptr<const CachedDocument> document(std::string_view file) {
    // A damaged document is remembered as null: an effect shown at every link warns once.
    if (auto it = cache().find(file); it != cache().end()) return it->second;
    std::string text;
    if (!read_resource_text("layout", file, kLimits.max_bytes, text)) {
        cache().emplace(std::string(file), nullptr);
        return nullptr;
    }
    auto cached = std::make_shared<CachedDocument>();
    cached->document = parse_layout_document(text, file, kLimits);
    if (cached->document.empty()) {
        cache().emplace(std::string(file), nullptr);
        return nullptr;
    }
    cached->timeline =
        std::make_shared<const TimelineDesc>(cached->document.timeline.value_or(TimelineDesc{}));
    cached->node_count = count_nodes(*cached->document.root);
    cache().emplace(std::string(file), cached);
    return cached;
}

Vec2 vec(LayoutPair p) {
    return {p.x, p.y};
}
Color3 rgb(const LayoutColor& c) {
    return {c[0], c[1], c[2]};
}

bool anchored_at_corner(LayoutNodeType type) {
    return type == LayoutNodeType::node || type == LayoutNodeType::panel ||
           type == LayoutNodeType::layout;
}

// Builds nodes from descriptions; `files_` is the chain of documents being inserted, to stop
// a document that includes itself. An insert is made only while the whole tree stays within
// the node budget, so documents inserting each other cannot multiply without bound.
class TreeBuilder {
public:
    TreeBuilder(std::string_view file, std::size_t root_nodes)
        : files_{std::string(file)}, built_(root_nodes) {}

    Node* build(const LayoutNodeDesc& d) {
        Node* node = make(d);
        apply_common(*node, d);
        for (const LayoutNodeDesc& child : d.children) node->add_child(build(child), child.z);
        return node;
    }

private:
    Node* make(const LayoutNodeDesc& d) {
        switch (d.type) {
            case LayoutNodeType::node:
                return Node::create();
            case LayoutNodeType::sprite:
                return make_sprite(d);
            case LayoutNodeType::image:
                return ImageView::create(d.picture);
            case LayoutNodeType::button:
                return make_button(d);
            case LayoutNodeType::loading_bar:
                return make_bar(d);
            case LayoutNodeType::text_bmfont:
                return TextBMFont::create(d.text, d.font);
            case LayoutNodeType::label_atlas:
                return LabelAtlas::create(d.text, d.picture.file, static_cast<int>(d.cell.x),
                                          static_cast<int>(d.cell.y), d.start_char);
            case LayoutNodeType::panel:
                return make_panel(d);
            case LayoutNodeType::layout:
                return make_nested(d);
        }
        return Node::create();
    }

    static Node* make_sprite(const LayoutNodeDesc& d) {
        Sprite* sprite = Sprite::create();
        const SpriteFrame frame = resolve_picture(d.picture);
        if (frame.valid()) sprite->set_sprite_frame(frame);
        sprite->set_flipped_x(d.flip_x);
        sprite->set_flipped_y(d.flip_y);
        sprite->set_blend_mode(d.additive ? BlendMode::additive : BlendMode::normal);
        return sprite;
    }

    static Node* make_button(const LayoutNodeDesc& d) {
        Button* button = Button::create(d.normal, d.pressed, d.disabled);
        button->set_enabled(d.enabled);
        if (d.size) button->set_content_size({d.size->x, d.size->y});
        if (!d.title_text.empty())
            button->set_title(d.title_text, d.title_font, rgb(d.title_color));
        return button;
    }

    static Node* make_bar(const LayoutNodeDesc& d) {
        LoadingBar* bar = LoadingBar::create(d.texture, d.percent);
        bar->set_direction(d.fill_from_right ? LoadingBar::Direction::right
                                             : LoadingBar::Direction::left);
        return bar;
    }

    static Node* make_panel(const LayoutNodeDesc& d) {
        Panel* panel = Panel::create();
        if (d.background_color)
            panel->set_background_color(rgb(*d.background_color), d.background_opacity);
        if (!d.background.empty()) panel->load_background(d.background);
        panel->set_clipping(d.clip);
        return panel;
    }

    // A container holding the other document's root; sized like that root unless told. An
    // insert that cannot be made leaves the container empty (one log line).
    Node* make_nested(const LayoutNodeDesc& d) {
        const std::string& source = files_.front();
        if (files_.size() > static_cast<std::size_t>(kLimits.max_inserted_depth)) {
            return fail(source, "layouts nested more than " +
                                    std::to_string(kLimits.max_inserted_depth) + " deep");
        }
        if (std::find(files_.begin(), files_.end(), d.file) != files_.end())
            return fail(source, "layout \"" + d.file + "\" includes itself");
        const auto nested = document(d.file);
        if (!nested) return fail(source, "inserted layout \"" + d.file + "\" not loaded");
        if (built_ + nested->node_count > kLimits.max_total_nodes) {
            if (over_budget_) return Node::create();
            over_budget_ = true;
            return fail(source, "tree of more than " + std::to_string(kLimits.max_total_nodes) +
                                    " nodes: inserts past that are left empty");
        }
        built_ += nested->node_count;
        files_.push_back(d.file);
        Node* inner = build(*nested->document.root);
        files_.pop_back();
        Node* holder = Node::create();
        holder->set_content_size(inner->content_size());
        holder->add_child(inner, nested->document.root->z);
        return holder;
    }

    static Node* fail(std::string_view source, const std::string& what) {
        log_reader_error("layout", source, what);
        return Node::create();
    }

    static void apply_common(Node& node, const LayoutNodeDesc& d) {
        node.set_name(d.name);
        node.set_tag(d.tag);
        // Sprites keep their picture's size; the other kinds take a given size.
        if (d.size && d.type != LayoutNodeType::sprite)
            node.set_content_size({d.size->x, d.size->y});
        const LayoutPair corner{0, 0};
        const LayoutPair centre{0.5f, 0.5f};
        node.set_anchor_point(vec(d.anchor.value_or(anchored_at_corner(d.type) ? corner : centre)));
        node.set_position(vec(d.position));
        node.set_scale(d.scale.x, d.scale.y);
        node.set_rotation(d.rotation);
        node.set_visible(d.visible);
        node.set_opacity(d.opacity);
        node.set_color(rgb(d.color));
        node.set_local_z_order(d.z);
    }

    std::vector<std::string> files_;
    std::size_t built_;  // nodes of the tree so far, counted by document when it is inserted
    bool over_budget_ = false;
};

// Names of the document's nodes into `out`, inserted documents included; false when one of
// them cannot be loaded.
bool collect_names(const LayoutNodeDesc& d, int depth, std::vector<std::string>& out) {
    out.push_back(d.name);
    if (d.type == LayoutNodeType::layout) {
        if (depth >= kLimits.max_inserted_depth) return false;
        const auto nested = document(d.file);
        if (!nested || !collect_names(*nested->document.root, depth + 1, out)) return false;
    }
    for (const LayoutNodeDesc& child : d.children) {
        if (!collect_names(child, depth, out)) return false;
    }
    return true;
}

}  // namespace

std::string layout_fault(std::string_view file, const std::vector<std::string>& names) {
    const auto doc = document(file);
    if (!doc) return "is missing or damaged";
    std::vector<std::string> found;
    if (!collect_names(*doc->document.root, 0, found)) return "inserts a layout that is damaged";
    for (const std::string& name : names) {
        if (std::find(found.begin(), found.end(), name) == found.end()) {
            return "has no node \"" + name + "\"";
        }
    }
    return {};
}

Node* load_layout(std::string_view file) {
    const auto doc = document(file);
    if (!doc) return nullptr;
    TreeBuilder builder(file, doc->node_count);
    return builder.build(*doc->document.root);
}

std::shared_ptr<TimelineAction> load_layout_timeline(std::string_view file) {
    const auto doc = document(file);
    if (!doc) return nullptr;
    // Shares the cached description; the aliasing pointer keeps the whole entry alive.
    return TimelineAction::create(std::shared_ptr<const TimelineDesc>(doc, doc->timeline.get()));
}

PlayingLayout play_layout(std::string_view file, int start, int end, bool loop,
                          std::function<void()> finished) {
    PlayingLayout out;
    auto timeline = load_layout_timeline(file);
    if (!timeline) return out;
    out.root = load_layout(file);
    if (!out.root) return out;
    timeline->play(start, end, loop);
    timeline->set_finished_callback(std::move(finished));
    out.root->run_action(timeline);  // a fresh action: it runs as it is, never a copy
    out.timeline = std::move(timeline);
    return out;
}

void clear_layout_cache() {
    cache().clear();
}

}  // namespace engine
