#pragma once
// The desktop host's placeholder screen: a dimmed full-screen layer with a panel and a
// few lines of text in the game's font (built-in dots where the resources lack it). Swallows
// every touch; a touch closes it.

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
    engine::Rect panel_rect() const;
    void add_rect(const engine::DrawContext& context, engine::Rect rect,
                  engine::Color4 color) const;
    void draw_text(const engine::DrawContext& context, engine::Rect panel) const;

    std::vector<std::string> lines_;
    std::function<void()> closed_;
    bool labels_built_ = false;
};

}  // namespace host
