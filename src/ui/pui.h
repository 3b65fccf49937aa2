#pragma once
// PUI: stateless helpers on the scene graph that every scene, panel and dialog uses. Every
// node they make is already added to the given parent (the parent owns it); the returned
// pointers are not owning. A null parent, or a layout that cannot be loaded, makes nothing and
// gives null; a missing picture gives an empty sprite (it draws nothing) at scale 1.

#include <cstdint>
#include <string_view>

#include "engine/core/geometry.h"

namespace engine {
class Node;
class Sprite;
class Menu;
class MenuItem;
class MenuItemImage;
class LabelAtlas;
}  // namespace engine

class PUI {
public:
    PUI() = delete;

    // First node so named, root first, depth-first in child order; null for a null root.
    static engine::Node* of_find_by_name(engine::Node* root, std::string_view name);

    // Sprites from picture files and from frames of loaded atlases. With a width or height
    // above 0 the sprite is scaled to it on that axis; 0 or less keeps the natural size.
    static engine::Sprite* of_create_sprite_by_position(engine::Node* parent, float x, float y,
                                                        float width, float height,
                                                        std::string_view file, int z_order);
    static engine::Sprite* of_create_sprite_by_position(engine::Node* parent, float x, float y,
                                                        std::string_view file, int z_order);
    static engine::Sprite* of_create_sprite_by_position_frame(engine::Node* parent, float x,
                                                              float y, std::string_view frame,
                                                              int z_order);
    static engine::Sprite* of_create_sprite_by_position_frame(engine::Node* parent, float x,
                                                              float y, float width, float height,
                                                              std::string_view frame, int z_order);
    // Centred in the rectangle and scaled to fill it.
    static engine::Sprite* of_create_sprite_by_rect(engine::Node* parent, engine::Rect rect,
                                                    std::string_view file, int z_order);
    static engine::Sprite* of_create_sprite_by_rect_frame(engine::Node* parent, engine::Rect rect,
                                                          std::string_view frame, int z_order);

    // Places the item in the menu; null item: nothing, null result.
    static engine::MenuItemImage* of_set_menuitemimage(engine::Menu* menu, float x, float y,
                                                       int z_order, engine::MenuItemImage* item);
    static engine::MenuItemImage* of_set_menuitemimage(engine::Menu* menu, float x, float y,
                                                       float width, float height, int z_order,
                                                       engine::MenuItemImage* item);
    static engine::MenuItem* of_set_menuitemsprite(engine::Menu* menu, float x, float y,
                                                   int z_order, engine::MenuItem* item);

    // Registers every frame of name + ".plist" with the sprite-frame cache.
    static void of_add_cache(std::string_view atlas_name);

    // Number labels from the digit atlases under "number/".
    static engine::LabelAtlas* of_create_number_score_adding(engine::Node* parent, float x, float y,
                                                             float scale, int z_order,
                                                             std::string_view text);
    static engine::LabelAtlas* of_create_number_level(engine::Node* parent, float x, float y,
                                                      float scale, int z_order,
                                                      std::string_view text);
    static engine::LabelAtlas* of_create_number_level_little(engine::Node* parent, float x, float y,
                                                             float scale, int z_order,
                                                             std::string_view text);
    static engine::LabelAtlas* of_create_number_target(engine::Node* parent, float x, float y,
                                                       float scale, int z_order,
                                                       std::string_view text);

    // A layout played once from frame 0 to its end, then removed; or looped forever.
    static engine::Node* of_create_movie_by_csb_once(engine::Node* parent, std::string_view file,
                                                     float x, float y, int z_order, float scale);
    static engine::Node* of_create_movie_by_csb_repeatforever(engine::Node* parent,
                                                              std::string_view file, float x,
                                                              float y, int z_order, float scale);
    // A layout centred on the visible area at the given scale, its opening animation played
    // once to end_frame (negative: to the end of its timeline).
    static engine::Node* of_create_dialog(engine::Node* parent, std::string_view file, int z_order,
                                          float scale, int end_frame);

    // Buttons and menus of a subtree off or on; a button or menu stops the descent.
    static void of_set_buttons_disabled(engine::Node* root);
    static void of_set_buttons_enabled(engine::Node* root);
    // Particle systems below root (not root itself): at most 3 particles, hidden.
    static void of_remove_particles(engine::Node* root);
    // Asks the host to show its in-layout advertisement over the area node's screen rectangle.
    static void of_show_ad_ori(engine::Node* area, engine::Node* unused);
};
