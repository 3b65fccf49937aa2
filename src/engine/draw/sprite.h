#pragma once

#include <string_view>

#include "engine/core/draw_list.h"
#include "engine/draw/sprite_frame.h"
#include "engine/scene/node.h"

namespace engine {

class Texture;

// A textured quad. A sprite whose picture is missing stays a valid, empty node (it draws
// nothing and has_texture() is false) after one log line, so callers never get null.
class Sprite : public Node {
public:
    // Anchored at its centre, as every sprite is, also when a sprite kind of its own is made
    // without create().
    Sprite();
    static Sprite* create();
    // Picture file through the texture cache.
    static Sprite* create(std::string_view file);
    static Sprite* create_with_frame_name(std::string_view frame_name);
    static Sprite* create_with_frame(const SpriteFrame& frame);
    // rect in texture pixels, origin top left; a zero rect means the whole texture.
    static Sprite* create_with_texture(Texture* texture, Rect rect = {});

    bool has_texture() const { return frame_.texture != nullptr; }
    Texture* texture() const { return frame_.texture; }
    const SpriteFrame& sprite_frame() const { return frame_; }
    // Sets the picture and the content size to the frame's original size.
    void set_sprite_frame(const SpriteFrame& frame);
    // Looks the name up in the sprite-frame cache; a missing name keeps the current frame.
    bool set_sprite_frame(std::string_view frame_name);
    void set_texture(Texture* texture, Rect rect = {});

    bool flipped_x() const { return flip_x_; }
    bool flipped_y() const { return flip_y_; }
    void set_flipped_x(bool flip) { flip_x_ = flip; }
    void set_flipped_y(bool flip) { flip_y_ = flip; }

    BlendMode blend_mode() const { return blend_; }
    void set_blend_mode(BlendMode blend) { blend_ = blend; }

    void draw(const DrawContext& context) override;

private:
    SpriteFrame frame_;
    bool flip_x_ = false;
    bool flip_y_ = false;
    BlendMode blend_ = BlendMode::normal;
};

}  // namespace engine
