#pragma once

#include "engine/scene/application.h"

namespace app {

// Stands in for the game: says so, and shows the menu layout (or an empty scene when the
// resources have none).
class PlaceholderApplication : public engine::Application {
public:
    static constexpr const char* kMenuLayout = "csb_ui1/panel_menu.csb";
    static constexpr const char* kMenuBackground = "background/background_menu.jpg";
    static constexpr const char* kMenuMusic = "music/music_menu.mp3";

    bool did_finish_launching() override;
    void did_enter_background() override;
    void will_enter_foreground() override;
};

}  // namespace app
