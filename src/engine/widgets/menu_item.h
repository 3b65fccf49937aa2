#pragma once

#include <functional>
#include <string_view>

#include "engine/scene/node.h"
#include "engine/draw/sprite_frame.h"

namespace engine {

// An entry of a Menu: the menu selects it while a touch rests on it and activates it when
// the touch ends there.
class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem*)>;

    MenuItem();
    void set_callback(Callback callback) { callback_ = std::move(callback); }
    void set_enabled(bool enabled);
    bool is_enabled() const { return enabled_; }
    bool is_selected() const { return selected_; }
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    // Runs the callback; it may remove the item or its menu.
    virtual void activate();

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// A menu item showing one of three pictures (files): normal, selected and disabled. A
// missing selected or disabled picture shows the normal one.
class MenuItemImage : public MenuItem {
public:
    static MenuItemImage* create(std::string_view normal_file, std::string_view selected_file,
                                 std::string_view disabled_file, Callback callback = {});

    void set_images(const SpriteFrame& normal, const SpriteFrame& selected,
                    const SpriteFrame& disabled);
    void draw(const DrawContext& context) override;

private:
    SpriteFrame normal_, selected_, disabled_;
};

}  // namespace engine
