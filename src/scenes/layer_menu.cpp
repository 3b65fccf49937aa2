#include "scenes/layer_menu.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "engine/actions/actions.h"
#include "engine/draw/texture_cache.h"
#include "engine/scene/event_listener.h"
#include "engine/core/key_codes.h"
#include "engine/layout/layout_loader.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "engine/core/audio_engine.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/widgets/button.h"
#include "engine/widgets/loading_bar.h"
#include "engine/widgets/menu.h"
#include "engine/widgets/menu_item.h"
#include "host/pf_java.h"
#include "model/game_modes.h"
#include "model/morvek_manager.h"
#include "scenes/layer_game.h"
#include "text/pf.h"
#include "ui/pui.h"

namespace {

constexpr const char* kTag = "menu";
constexpr const char* kClick = "music/combo0.ogg";
constexpr const char* kMenuMusic = "music/music_menu.ogg";

// Null when the node is missing or is not a button. on_click and refresh_switches accept that
// null, so a layout without one of the buttons loses only that button.
engine::Button* find_button(engine::Node* root, const char* name) {
    return dynamic_cast<engine::Button*>(PUI::of_find_by_name(root, name));
}

void on_click(engine::Button* button, std::function<void()> handler) {
    if (!button) return;
    // The listener owns its copy of the handler and drops the button argument, so handlers can be
    // plain calls without parameters.
    button->set_click_listener([handler = std::move(handler)](engine::Button*) { handler(); });
}

// A delay, then a call: every timed step of the menu is an action on the layer, so it pauses
// while a game scene covers the menu.
void run_later(engine::Node* node, double seconds, std::function<void()> call) {
    node->run_action(engine::Sequence::create(
        {engine::Delay::create(seconds), engine::Call::create(std::move(call))}));
}

// One full cycle lasts twice the given seconds. The scales are absolute, so a node that is already
// scaled for the screen needs its factor multiplied into both low and high.
engine::ActionPtr pulse(double seconds, float low, float high) {
    return engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(seconds, low), engine::ScaleTo::create(seconds, high)}));
}

void show_background(engine::Node* layer, const char* file) {
    const ScreenSize size = g->visible_size;
    PUI::of_create_sprite_by_position(layer, size.width / 2, size.height / 2, size.width,
                                      size.height, file, 0);
}

// The preload list names files relative to the resources; a missing one is worth one line,
// since the game will miss it later too.
bool exists_or_warn(const std::string& file, const char* kind) {
    if (engine::FileUtils::instance().exists(file)) return true;
    engine::log_warning(kTag, std::string(LayerMenu::kPreloadList) + " names a missing " + kind +
                                  " '" + file + "'");
    return false;
}

// Drops empty lines, so a trailing newline or a blank line in the list neither becomes a file name
// nor counts towards the progress total.
std::vector<std::string> non_empty_lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::string& line : PF::spilt(text, "\n")) {
        if (!line.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace

engine::Scene* LayerMenu::createScene() {
    engine::Scene* scene = engine::Scene::create();
    // A layer that fails its set-up is never added.
    if (auto* layer = engine::make_initialized_node<LayerMenu>()) scene->add_child(layer);
    return scene;
}

LayerMenu::~LayerMenu() = default;

bool LayerMenu::init() {
    if (!engine::Layer::init()) return false;
    g->of_init_app_data();
    // The art is made for the design size: the twice-size set serves where it is drawn larger.
    engine::TextureCache::instance().set_design_scale(g->scale_ui);
    show_background(this, "background/background_main.jpg");
    loading_panel = engine::load_layout("csb_ui1/panel_loading.csb");
    if (loading_panel) {
        loading_panel->set_position(0, 0);
        add_child(loading_panel, 3);
        loading_panel->set_scale(g->scale_ui);
    }
    of_init_buf_list();
    of_load_buf();
    if (PFJava::of_static_call_check("of_oriad_can_play")) {
        PUI::of_show_ad_ori(PUI::of_find_by_name(loading_panel, "sp_oriad"), nullptr);
    }
    return true;
}

void LayerMenu::of_init_buf_list() {
    const std::string content = engine::FileUtils::instance().read_text(kPreloadList);
    const std::string sounds = PF::key_format(content, "sound");
    const std::string pictures = PF::key_format(content, "picture");
    // A missing list was reported by the read; one that lists nothing is reported here.
    if (sounds.empty() && pictures.empty() && engine::FileUtils::instance().exists(kPreloadList)) {
        engine::log_warning(kTag, std::string(kPreloadList) + " lists no sound and no picture");
    }
    for (const std::string& line : non_empty_lines(sounds)) {
        std::string name = "music/" + line + ".ogg";
        PF::trans_music_name(name);
        sound_queue.push_back(std::move(name));
    }
    picture_queue = non_empty_lines(pictures);
    sound_total = static_cast<float>(sound_queue.size());
    picture_total = static_cast<float>(picture_queue.size());
}

// Handles at most one file per call, sounds before pictures, then schedules the next call. Loading
// everything in one go would block the frame and the bar would never be seen moving.
void LayerMenu::of_load_buf() {
    const float total = sound_total + picture_total;
    auto* bar = dynamic_cast<engine::LoadingBar*>(
        PUI::of_find_by_name(loading_panel, "loadingbar_percent"));
    // An empty list gives a total of 0, which must not reach the division; loading then goes
    // straight to the end step.
    if (total > 0 && bar) {
        const auto left = static_cast<float>(sound_queue.size() + picture_queue.size());
        // Counts the files not yet taken. With 10 sounds and 5 pictures the total is 15; after
        // three steps 12 are left, so the bar shows 100 - 12 * 100 / 15 = 20. It reaches 100 on
        // the call that finds both queues empty.
        bar->set_percent(100 - left * 100 / total);
    }
    if (!sound_queue.empty()) {
        const std::string file = sound_queue.front();
        sound_queue.erase(sound_queue.begin());
        // A missing file costs a warning and its time step, but loading goes on with the next
        // entry.
        if (exists_or_warn(file, "sound")) engine::AudioEngine::instance().preload_effect(file);
        run_load_step(kSoundStep, [this] { of_load_buf(); });
    } else if (!picture_queue.empty()) {
        const std::string atlas = picture_queue.front();
        picture_queue.erase(picture_queue.begin());
        if (exists_or_warn(atlas + ".plist", "atlas")) PUI::of_add_cache(atlas);
        run_load_step(kPictureStep, [this] { of_load_buf(); });
    } else {
        // The bar was set to 100 above, so the full bar stays on screen for this last delay before
        // the menu replaces it.
        run_load_step(kLoadEndStep, [this] { of_load_buf_end(); });
    }
}

// Each step is due its interval after the previous one was due, not after the frame that ran
// it: otherwise every step would lose the part of a frame by which its delay overshot, some
// twenty frames' worth over the whole loading.
void LayerMenu::run_load_step(double seconds, std::function<void()> call) {
    // Read after the caller has loaded its file, so the time spent loading counts against the
    // delay instead of adding to it.
    const double now = engine::Director::instance().clock();
    if (load_step_due_ < 0) load_step_due_ = now;
    load_step_due_ += seconds;
    // If the first step starts at 10.00 with 0.03 seconds, it is due at 10.03. Should its call
    // come at 10.05, the next sound is due at 10.06 and waits only 0.01. When loading has fallen
    // behind, the wait is 0 until the schedule is caught up, still with one file per call.
    run_later(this, std::max(0.0, load_step_due_ - now), std::move(call));
}

void LayerMenu::of_load_buf_end() {
    // The game's particles need this atlas; the preload list names it, and the loading panel
    // does not show it, so it is not decoded before the first frame (a no-op once preloaded).
    PUI::of_add_cache("tex/particle_tex");
    PFJava::of_static_call_pubfun_void("of_oriad_hide");
    init_post();
}

void LayerMenu::init_post() {
    if (loading_panel) loading_panel->set_visible(false);
    show_background(this, "background/background_menu.jpg");
    const engine::PlayingLayout menu = engine::play_layout("csb_ui1/panel_menu.csb", 0, -1, false);
    // Without the panel there are no buttons, yet the listeners, the icon, the run counter and the
    // music are still set up.
    if (menu.root) {
        menu.root->set_position(0, 0);
        menu.root->set_scale(g->scale_ui);
        add_child(menu.root, 3);
        add_buttons(menu.root);
    }
    add_listeners();
    add_icon_ad();
    // The delay is an action on this layer, so a run is counted only after the menu has been on
    // stage for that long in total.
    run_later(this, kRunCounterDelay, [this] { of_google_sign_auto(); });
    g->play_music(kMenuMusic);
}

void LayerMenu::add_buttons(engine::Node* panel) {
    // The first mode's button pulses: where a new player starts.
    bool first = true;
    for (const GameMode& mode : game_modes()) {
        engine::Button* button = find_button(panel, ("button_play" + mode.id).c_str());
        on_click(button, [this, id = mode.id] { on_play(id); });
        if (button && first) button->run_action(pulse(0.5, 0.95f, 1.05f));
        first = false;
    }
    button_music_on = find_button(panel, "button_music1");
    button_music_off = find_button(panel, "button_music2");
    button_sound_on = find_button(panel, "button_sound1");
    button_sound_off = find_button(panel, "button_sound2");
    on_click(button_music_on, [this] { on_music(); });
    on_click(button_music_off, [this] { on_music(); });
    on_click(button_sound_on, [this] { on_sound(); });
    on_click(button_sound_off, [this] { on_sound(); });
    refresh_switches();
    on_click(find_button(panel, "button_rate"), [this] { on_rate(); });
    on_click(find_button(panel, "button_rank"), [this] { on_rank(); });
    if (engine::Node* up = PUI::of_find_by_name(panel, "node_up")) {
        up->set_position_y(g->visible_size.height / g->scale_ui);
    }
}

void LayerMenu::add_listeners() {
    engine::EventDispatcher& events = engine::Director::instance().event_dispatcher();
    touch_listener = engine::TouchListener::create();
    touch_listener->on_began = [this](const engine::Touch& t) { return on_touch_began(t); };
    touch_listener->on_moved = [this](const engine::Touch& t) { on_touch_moved(t); };
    touch_listener->on_ended = [this](const engine::Touch& t) { on_touch_ended(t); };
    events.add_listener(touch_listener, this);
    key_listener_ = engine::KeyListener::create();
    key_listener_->on_key_released = [this](const engine::KeyEvent& key) { onKey(key.code); };
    events.add_listener(key_listener_, this);
}

// Placed far left of the screen, as the layout of the menu wants it out of sight.
void LayerMenu::add_icon_ad() {
    const float s = g->scale_ui;
    engine::Menu* menu = engine::Menu::create();
    menu->set_position(0, 0);
    add_child(menu, 3);
    const char* icon = "pic/ad_icon.png";
    engine::MenuItemImage* item =
        engine::MenuItemImage::create(icon, icon, icon, [this](engine::MenuItem*) { on_iconad(); });
    PUI::of_set_menuitemimage(menu, 65 * s - 10000, g->visible_size.height - 65 * s, 1, item);
    // The same value as the low end of the pulse below, so the animation starts without a jump.
    item->set_scale(0.5f * s);
    item->set_visible(PFJava::of_static_call_check("of_iconad_can_play"));
    // MorvekApplication::will_enter_foreground finds the icon by this name to refresh its
    // visibility, so the two strings must stay equal.
    item->set_name("button_iconad");
    item->run_action(pulse(1.0, 0.5f * s, 0.7f * s));
}

void LayerMenu::refresh_switches() {
    auto show = [](engine::Button* button, bool visible) {
        if (button) button->set_visible(visible);
    };
    show(button_music_on, g->is_music_on);
    show(button_music_off, !g->is_music_on);
    show(button_sound_on, g->is_sound_on);
    show(button_sound_off, !g->is_sound_on);
}

bool LayerMenu::on_touch_began(const engine::Touch&) {
    return true;
}

void LayerMenu::on_touch_moved(const engine::Touch&) {}

void LayerMenu::on_touch_ended(const engine::Touch&) {}

void LayerMenu::on_play(std::string mode) {
    // Ignores further taps until on_enter clears the flag, which happens when the menu is on stage
    // again.
    if (play_pending_) return;
    play_pending_ = true;
    // The model is set up for the chosen mode before the game scene is created.
    g->of_init_model(std::move(mode));
    engine::Director::instance().push_scene(LayerGame::createScene());
    g->play_sound(kClick);
    PFJava::of_static_call_submit_score(0, g->score_max, false);
}

void LayerMenu::on_music() {
    g->set_music_on(!g->is_music_on);
    if (g->is_music_on) {
        g->play_music(kMenuMusic);
    } else {
        engine::AudioEngine::instance().stop_background_music(false);
    }
    g->play_sound(kClick);
    refresh_switches();
}

void LayerMenu::on_sound() {
    g->set_sound_on(!g->is_sound_on);
    refresh_switches();
    g->play_sound(kClick);
}

void LayerMenu::on_rate() {
    PFJava::of_static_call_pubfun_void("of_rate");
}

void LayerMenu::on_rank() {
    PFJava::of_static_show_leaderboard();
}

void LayerMenu::on_iconad() {
    PFJava::of_static_call_pubfun_void("of_iconad_play");
}

void LayerMenu::onKey(engine::KeyCode key) {
    if (key == engine::KeyCode::back || key == engine::KeyCode::backspace) {
        PFJava::of_static_call_pubfun_void("of_exit");
    }
}

void LayerMenu::of_google_sign_auto() {
    // strtol is atol with a defined result out of range; a damaged counter stops at the top.
    const int64_t runs = std::strtol(PF::read_string(kRunCounterKey).c_str(), nullptr, 10);
    const int64_t next = runs == std::numeric_limits<int64_t>::max() ? runs : runs + 1;
    PF::save_string(kRunCounterKey, PF::tostring(next));
}

void LayerMenu::on_exit() {
    engine::Layer::on_exit();
    // Null while loading is still running, since init_post creates the listener.
    if (touch_listener) {
        engine::Director::instance().event_dispatcher().remove_listener(touch_listener);
    }
}

void LayerMenu::on_enter() {
    engine::Layer::on_enter();
    play_pending_ = false;
    // The pause dialog may have switched music or sound while a game covered the menu.
    refresh_switches();
}
