#include "host/desktop/engine_overlay_layer.h"

#include <algorithm>
#include <memory>

#include "engine/scene/director.h"
#include "engine/scene/event_listener.h"
#include "engine/core/file_utils.h"
#include "engine/draw/sprite.h"
#include "engine/draw/sprite_frame_cache.h"
#include "engine/core/key_codes.h"
#include "engine/widgets/image_view.h"
#include "engine/widgets/text_bmfont.h"
#include "host/desktop/dot_font.h"

namespace host {
namespace {

constexpr engine::Color4 kBackdrop{0, 0, 0, 170};
constexpr engine::Color4 kPanel{40, 44, 60, 235};
constexpr engine::Color4 kInk{255, 236, 170, 255};
// The game's text font and dialog art when the resources have them (the game has loaded its
// interface atlas); the built-in dots and plain boxes otherwise.
constexpr const char* kFont = "fonts/font_text.fnt";
constexpr const char* kBackdropFrame = "dim.png";
constexpr const char* kPanelFrame = "panel_dialog.png";
constexpr const char* kCloseFrame = "btn_close.png";
// The close mark's side, as a share of the panel's width.
constexpr float kCloseShare = 0.15f;

// Gives at least one line, which the divisions by lines_.size() rely on: empty text yields one
// empty line, and a trailing '\n' adds an empty last line.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

}  // namespace

EngineOverlayLayer::EngineOverlayLayer(std::string text, std::function<void()> closed)
    : lines_(split_lines(text)), closed_(std::move(closed)) {
    set_name("host_overlay");
}

// Covers a layer freed without leaving the stage; after on_exit the callback is already gone and
// this does nothing.
EngineOverlayLayer::~EngineOverlayLayer() {
    close_once();
}

void EngineOverlayLayer::on_enter() {
    engine::Layer::on_enter();
    auto touch = engine::TouchListener::create();
    touch->set_swallow_touches(true);
    touch->on_began = [](const engine::Touch&) { return true; };
    touch->on_ended = [this](const engine::Touch&) { remove_from_parent(); };
    engine::Director::instance().event_dispatcher().add_listener(touch, this);
    // The back key closes the overlay and nothing else: it must not also pause or quit.
    auto keys = engine::KeyListener::create();
    keys->set_swallow_keys(true);
    keys->on_key_released = [this](const engine::KeyEvent& key) {
        if (key.code == engine::KeyCode::back) remove_from_parent();
    };
    engine::Director::instance().event_dispatcher().add_listener(keys, this);
    if (!art_built_) add_art();
    if (!labels_built_ && engine::FileUtils::instance().exists(kFont)) add_labels();
}

void EngineOverlayLayer::add_art() {
    const engine::SpriteFrameCache& frames = engine::SpriteFrameCache::instance();
    if (!frames.contains(kBackdropFrame) || !frames.contains(kPanelFrame) ||
        !frames.contains(kCloseFrame)) {
        return;
    }
    art_built_ = true;
    const engine::Rect panel = panel_rect();
    auto picture = [&](const char* frame, engine::Rect at) {
        engine::ImageView* image = engine::ImageView::create({"", frame, ""});
        image->set_anchor_point({0, 0});
        image->set_position(at.origin.x, at.origin.y);
        image->set_content_size(at.size);
        add_child(image);
    };
    picture(kBackdropFrame, {{0, 0}, content_size()});
    picture(kPanelFrame, panel);
    picture(kCloseFrame, close_rect());
}

engine::Rect EngineOverlayLayer::close_rect() const {
    const engine::Rect panel = panel_rect();
    const float side = panel.size.width * kCloseShare;
    // Over the panel's top right corner, as the game's dialogs have it.
    return {{panel.max_x() - side * 0.75f, panel.max_y() - side * 0.75f}, {side, side}};
}

void EngineOverlayLayer::add_labels() {
    labels_built_ = true;
    const engine::Rect panel = panel_rect();
    const float line_height = panel.size.height * 0.8f / static_cast<float>(lines_.size());
    float y = (panel.min_y() + panel.max_y()) / 2 +
              line_height * (static_cast<float>(lines_.size()) - 1) / 2;
    for (const std::string& line : lines_) {
        engine::TextBMFont* label = engine::TextBMFont::create(line, kFont);
        const engine::Size text = label->content_size();
        if (text.width > 0 && text.height > 0) {
            label->set_scale(std::min(
                {1.0f, panel.size.width * 0.9f / text.width, line_height * 0.9f / text.height}));
        }
        label->set_position((panel.min_x() + panel.max_x()) / 2, y);
        add_child(label);
        y -= line_height;
    }
}

engine::Rect EngineOverlayLayer::panel_rect() const {
    const engine::Size size = content_size();
    const float panel_w = size.width * 0.8f;
    // 1000 by 600 gives a panel of 800 by 300 at (100, 150); a narrow 400 by 1000 gives 320 by
    // 320, as the height never exceeds the width.
    const float panel_h = std::min(size.height * 0.5f, panel_w);
    return {{(size.width - panel_w) / 2, (size.height - panel_h) / 2}, {panel_w, panel_h}};
}

void EngineOverlayLayer::on_exit() {
    engine::Layer::on_exit();
    close_once();
}

void EngineOverlayLayer::close_once() {
    if (!closed_) return;
    // Emptied before the call, so a callback that leads back here finds nothing to run. A
    // moved-from std::function has an unspecified value, hence the explicit nullptr.
    auto closed = std::move(closed_);
    closed_ = nullptr;
    closed();
}

void EngineOverlayLayer::draw(const engine::DrawContext& context) {
    if (!art_built_) {
        add_rect(context, {{0, 0}, content_size()}, kBackdrop);
        add_rect(context, panel_rect(), kPanel);
        draw_close_mark(context);
    }
    if (!labels_built_) draw_text(context, panel_rect());
}

// A cross of dots in a box: the close mark where the game's art is missing.
void EngineOverlayLayer::draw_close_mark(const engine::DrawContext& context) const {
    const engine::Rect box = close_rect();
    add_rect(context, box, kInk);
    const float dot = box.size.width / 7;
    for (int i = 1; i < 6; ++i) {
        const float a = box.min_x() + dot * static_cast<float>(i);
        add_rect(context, {{a, box.min_y() + dot * static_cast<float>(i)}, {dot, dot}}, kPanel);
        add_rect(context, {{a, box.max_y() - dot * static_cast<float>(i + 1)}, {dot, dot}}, kPanel);
    }
}

void EngineOverlayLayer::draw_text(const engine::DrawContext& context, engine::Rect panel) const {
    // Starts at 1 so the division by widest is never by zero.
    int widest = 1;
    for (const std::string& l : lines_) widest = std::max(widest, DotFont::width(l));
    const int text_rows = static_cast<int>(lines_.size()) * DotFont::kLineAdvance;
    // Dots as large as fit the panel with a margin, at most 8 points.
    const float dot = std::min({8.0f, panel.size.width * 0.9f / static_cast<float>(widest),
                                panel.size.height * 0.8f / static_cast<float>(text_rows)});
    // Centres the block: in a panel 300 high with max_y 450, two lines are 14 rows of 8, so top is
    // 450 - (300 - 112) / 2 = 356.
    float top = panel.max_y() - (panel.size.height - dot * static_cast<float>(text_rows)) / 2;
    for (const std::string& line : lines_) {
        const float left =
            panel.min_x() + (panel.size.width - dot * static_cast<float>(DotFont::width(line))) / 2;
        DotFont::for_each_dot(line, [&](int column, int row) {
            // Rows count down while y grows up, and origin is the lower corner, hence row + 1:
            // from top 356, row 0 spans 348 to 356.
            const engine::Vec2 origin{left + dot * static_cast<float>(column),
                                      top - dot * static_cast<float>(row + 1)};
            add_rect(context, {origin, {dot, dot}}, kInk);
        });
        top -= dot * static_cast<float>(DotFont::kLineAdvance);
    }
}

void EngineOverlayLayer::add_rect(const engine::DrawContext& context, engine::Rect rect,
                                  engine::Color4 color) const {
    // Fades with the layer: alpha 170 at opacity 128 becomes 85.
    color.a = static_cast<std::uint8_t>(color.a * context.opacity / 255);
    const engine::Vec2 corners[4] = {{rect.min_x(), rect.min_y()},
                                     {rect.max_x(), rect.min_y()},
                                     {rect.max_x(), rect.max_y()},
                                     {rect.min_x(), rect.max_y()}};
    engine::Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const engine::Vec2 p = context.to_window.apply(corners[i]);
        v[i] = {p.x, p.y, color, 0, 0};
    }
    context.list.add_quad(0, engine::BlendMode::normal, v);
}

}  // namespace host
