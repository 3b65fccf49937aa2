// Menus of image items: selection follows the finger, activation where the touch ends.
#include "engine/widgets/menu.h"
#include "engine/widgets/menu_item.h"
#include "ui_fixture.h"

namespace engine::testing {
namespace {

class MenuTouch : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        menu = Menu::create();
        scene->add_child(menu, 3);
        first = item("first", {100, 100});
        second = item("second", {110, 100});  // overlaps the first, added later: on top
        far = item("far", {300, 300});
        backend.step_frame();
    }

    MenuItemImage* item(const std::string& name, Vec2 at) {
        MenuItemImage* i =
            MenuItemImage::create("ui_button.png", "ui_button_on.png", "ui_button.png",
                                  [this, name](MenuItem*) { fired.push_back(name); });
        i->set_position(at);
        menu->add_child(i);
        return i;
    }

    Menu* menu = nullptr;
    MenuItemImage *first = nullptr, *second = nullptr, *far = nullptr;
    std::vector<std::string> fired;
};

using Fired = std::vector<std::string>;

TEST_F(MenuTouch, ActivatesTheTopmostItemUnderTheTouch) {
    EXPECT_EQ(menu->content_size(), (Size{480, 800}));
    backend.tap({105, 100});
    backend.tap({85, 100});
    EXPECT_EQ(fired, (Fired{"second", "first"}));
}

TEST_F(MenuTouch, SelectionFollowsTheFingerAndEndingElsewhereFiresNothing) {
    backend.touch_down({300, 300});
    EXPECT_TRUE(far->is_selected());
    backend.touch_move({85, 100});
    EXPECT_FALSE(far->is_selected());
    EXPECT_TRUE(first->is_selected());
    backend.touch_move({200, 200});
    EXPECT_FALSE(first->is_selected());
    backend.touch_up({200, 200});
    EXPECT_TRUE(fired.empty());
}

TEST_F(MenuTouch, DisabledMenuOrItemTakesNoTouch) {
    menu->set_enabled(false);
    backend.tap({300, 300});
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(far->is_enabled());  // the items keep their own state
    menu->set_enabled(true);
    far->set_enabled(false);
    backend.tap({300, 300});
    EXPECT_TRUE(fired.empty());
    far->set_visible(true);
    far->set_enabled(true);
    backend.tap({300, 300});
    EXPECT_EQ(fired, (Fired{"far"}));
}

TEST_F(MenuTouch, CallbackMayRemoveTheMenu) {
    far->set_callback([this](MenuItem*) { menu->remove_from_parent(); });
    backend.tap({300, 300});
    backend.step_frame();
    EXPECT_EQ(scene->child_count(), 0u);
}

}  // namespace
}  // namespace engine::testing
