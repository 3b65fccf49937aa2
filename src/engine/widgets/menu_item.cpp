/*
 * Keeps a menu entry's callback and its enabled and selected flags, and draws the picture that
 * matches them. The menu drives selected(), unselected() and activate(); the image version reads
 * the flags afresh on each draw, so a state change needs no further call.
 */
#include "engine/widgets/menu_item.h"

#include "engine/draw/picture.h"
#include "engine/draw/texture_cache.h"

namespace engine {
namespace {

// An empty name yields a default frame without asking the texture cache.
SpriteFrame picture_file(std::string_view file) {
    if (file.empty()) return {};
    return SpriteFrame::whole(TextureCache::instance().add_image(file));
}

}  // namespace

MenuItem::MenuItem() {
    set_anchor_point({0.5f, 0.5f});
}

void MenuItem::set_enabled(bool enabled) {
    enabled_ = enabled;
    // Clears the flag directly; an override of unselected() is not called.
    if (!enabled) selected_ = false;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    const Callback callback = callback_;  // survives the item being removed by it
    callback(this);
}

MenuItemImage* MenuItemImage::create(std::string_view normal_file, std::string_view selected_file,
                                     std::string_view disabled_file, Callback callback) {
    auto* item = make_node<MenuItemImage>();
    item->set_images(picture_file(normal_file), picture_file(selected_file),
                     picture_file(disabled_file));
    item->set_callback(std::move(callback));
    return item;
}

void MenuItemImage::set_images(const SpriteFrame& normal, const SpriteFrame& selected,
                               const SpriteFrame& disabled) {
    normal_ = normal;
    selected_ = selected;
    disabled_ = disabled;
    // The size comes from the normal picture alone; draw fits the other two into the same box.
    if (normal_.valid()) set_content_size(normal_.original_size);
}

void MenuItemImage::draw(const DrawContext& context) {
    const SpriteFrame* look = &normal_;
    if (!is_enabled() && disabled_.valid()) look = &disabled_;
    if (is_enabled() && is_selected() && selected_.valid()) look = &selected_;
    draw_picture(context, *look, Rect{{0, 0}, content_size()}, color());
}

}  // namespace engine
