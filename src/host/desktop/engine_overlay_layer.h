#pragma once
// The desktop host's placeholder screen: the game's dimmed backdrop and dialog panel with a
// close mark and a few lines of text in the game's font (plain boxes and built-in dots where
// the resources lack them). Swallows every touch and key; a touch or the back key closes it.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/layer.h"

namespace host {

class EngineOverlayLayer : public engine::Layer {
public:
    // closed runs once, when the layer leaves the stage or is freed.
    EngineOverlayLayer(std::string text, std::function<void()> closed);
    ~EngineOverlayLayer() override;

    const std::vector<std::string>& lines() const { return lines_; }

    void on_enter() override;
    void on_exit() override;
    void draw(const engine::DrawContext& context) override;

private:
    void close_once();
    void add_labels();
    void add_art();
    engine::Rect panel_rect() const;
    engine::Rect close_rect() const;
    void draw_close_mark(const engine::DrawContext& context) const;
    void add_rect(const engine::DrawContext& context, engine::Rect rect,
                  engine::Color4 color) const;
    void draw_text(const engine::DrawContext& context, engine::Rect panel) const;

    std::vector<std::string> lines_;
    std::function<void()> closed_;
    bool labels_built_ = false;
    bool art_built_ = false;
};

}  // namespace host
