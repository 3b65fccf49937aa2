#include "board/sprite_morvek.h"

SpriteMorvek* SpriteMorvek::createWithSpriteFrameName(const std::string& frame_name,
                                                      PanelGame* panel) {
    auto* sprite = engine::make_node<SpriteMorvek>();
    sprite->frame_name = "";
    sprite->symbol = -1;
    sprite->panel = panel;
    sprite->frame = nullptr;
    // Centred like every sprite, so that the symbol lands on its tile.
    sprite->set_anchor_point({0.5f, 0.5f});
    sprite->set_sprite_frame(std::string_view(frame_name));
    return sprite;
}

SpriteMorvek::~SpriteMorvek() = default;
