#pragma once
// SpriteMorvek: the sprite of one board symbol, with the selection frame drawn under it.

#include <cstdint>
#include <string>

#include "engine/draw/sprite.h"

class PanelGame;

class SpriteMorvek : public engine::Sprite {
public:
    // Never null: a frame missing from the cache gives a sprite that draws nothing (one log
    // line), so the board keeps one sprite per symbol and the pair stays playable.
    static SpriteMorvek* createWithSpriteFrameName(const std::string& frame_name, PanelGame* panel);

    ~SpriteMorvek() override;

    std::string frame_name;
    int64_t symbol = -1;
    PanelGame* panel = nullptr;
    // A sibling in the symbol container, not a child; null once cleared.
    engine::Sprite* frame = nullptr;
};
