#pragma once
// LayerMenu: the one layer of the first scene. It shows the loading panel while it preloads the
// sounds and atlases of "config/apple_preload" one per timed step, then the main menu: three
// mode buttons, the music and sound switches, rate, leaderboard and the icon advertisement.
// The menu scene stays at the bottom of the stack for the whole run.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/key_codes.h"
#include "engine/scene/layer.h"

namespace engine {
class Button;
class KeyListener;
class Scene;
class TouchListener;
struct Touch;
}  // namespace engine

class LayerMenu : public engine::Layer {
public:
    static constexpr const char* kPreloadList = "config/apple_preload";
    static constexpr const char* kRunCounterKey = "tarnwick_run_times";
    static constexpr double kSoundStep = 0.03;
    static constexpr double kPictureStep = 0.2;
    static constexpr double kLoadEndStep = 0.5;
    static constexpr double kRunCounterDelay = 5.0;

    // A new scene holding one initialised LayerMenu; without it when the layer cannot be made.
    static engine::Scene* createScene();
    ~LayerMenu() override;
    // Leaving the stage (a game scene pushed over it) drops the touch listener; the key
    // listener stays, so the back key works again once the menu is uncovered.
    void on_exit() override;
    void on_enter() override;
    bool init() override;

    bool on_touch_began(const engine::Touch& touch);
    void on_touch_moved(const engine::Touch& touch);
    void on_touch_ended(const engine::Touch& touch);

    // Preloading: the two queues, one step, the end of loading, then the main menu.
    void of_init_buf_list();
    void of_load_buf();
    void of_load_buf_end();
    void init_post();

    void on_play(std::string mode);
    void on_music();
    void on_sound();
    void on_rate();
    void on_rank();
    void on_iconad();
    void onKey(engine::KeyCode key);
    // Raises the stored run counter by one.
    void of_google_sign_auto();

    std::shared_ptr<engine::TouchListener> touch_listener;
    float sound_total = 0;
    float picture_total = 0;
    std::vector<std::string> sound_queue;
    std::vector<std::string> picture_queue;
    engine::Node* loading_panel = nullptr;
    engine::Button* button_sound_on = nullptr;
    engine::Button* button_sound_off = nullptr;
    engine::Button* button_music_on = nullptr;
    engine::Button* button_music_off = nullptr;

private:
    void refresh_switches();
    void add_buttons(engine::Node* panel);
    void add_icon_ad();
    void add_listeners();
    void run_load_step(double seconds, std::function<void()> call);

    std::shared_ptr<engine::KeyListener> key_listener_;
    // A mode chosen in this frame: a second choice before the game scene is on stage would
    // set the model up for another mode under the first scene's board.
    bool play_pending_ = false;
    // Engine clock at which the last loading step was due; below 0 before the first.
    double load_step_due_ = -1;
};
