#include "scenes/dialogs/dialog_pause.h"

#include <functional>
#include <string_view>

#include "engine/actions/actions.h"
#include "engine/core/audio_engine.h"
#include "engine/widgets/button.h"
#include "host/pf_java.h"
#include "model/morvek_manager.h"
#include "scenes/dialogs/dialog_listener.h"
#include "ui/pui.h"

namespace {

constexpr const char* kClick = "music/combo0.ogg";
constexpr double kSecondAdDelay = 3.0;

// Gives null both when the name is absent and when the node found is not a button, so callers test
// a single case.
engine::Button* find_button(engine::Node* root, std::string_view name) {
    return dynamic_cast<engine::Button*>(PUI::of_find_by_name(root, name));
}

// A missing button is skipped; its handler is simply unreachable.
engine::Button* bind(engine::Node* root, std::string_view name, std::function<void()> handler) {
    engine::Button* button = find_button(root, name);
    if (button) button->set_click_listener([handler](engine::Button*) { handler(); });
    return button;
}

void show_if(engine::Button* button, bool visible) {
    if (button) button->set_visible(visible);
}

}  // namespace

void DialogPause::of_init_ui() {
    g->pause_dialog_opened();
    PFJava::of_static_call_pubfun_void("of_show_full_ad_0");
    // Both checks are asked, whatever the first one answers.
    const bool with_full = PFJava::of_static_call_check("of_oriad_can_play_with_full");
    const bool can_play = PFJava::of_static_call_check("of_oriad_can_play");
    const bool show_area = with_full && can_play;

    engine::Node* layout =
        PUI::of_create_dialog(this, "csb_ui1/dialog_pause.csb", 0, g->scale_ui, 30);
    bind(layout, "button_close", [this] { on_resume(); });
    bind(layout, "button_home", [this] { on_menu(); });
    bind(layout, "button_retry", [this] { on_retry(); });
    button_music = bind(layout, "button_music", [this] { on_music(); });
    button_music2 = bind(layout, "button_music2", [this] { on_music(); });
    button_sound = bind(layout, "button_sound", [this] { on_sound(); });
    button_sound2 = bind(layout, "button_sound2", [this] { on_sound(); });
    of_set_button();

    run_action(engine::Sequence::create({engine::Delay::create(kSecondAdDelay),
                                         engine::Call::create([this] { of_show_full_ad(); })}));
    if (show_area) PUI::of_show_ad_ori(PUI::of_find_by_name(layout, "sp_oriad"), this);
}

// The buttons keep no state of their own, so this has to follow each flip of a flag. With music
// on, button_music shows and button_music2 is hidden.
void DialogPause::of_set_button() {
    show_if(button_music, g->is_music_on);
    show_if(button_music2, !g->is_music_on);
    show_if(button_sound, g->is_sound_on);
    show_if(button_sound2, !g->is_sound_on);
}

void DialogPause::of_show_full_ad() {
    PFJava::of_static_call_pubfun_void("of_show_full_ad_1");
}

// The click sound comes first because the listener is expected to close the dialog, after which no
// member may be used.
void DialogPause::report(DialogAction action) {
    g->play_sound(kClick);
    if (listener) listener->doDialogAction(this, action);
}

void DialogPause::on_resume() {
    report(DA_PAUSE_RESUME);
}
void DialogPause::on_menu() {
    report(DA_PAUSE_MENU);
}
void DialogPause::on_retry() {
    report(DA_PAUSE_RETRY);
}

void DialogPause::on_sound() {
    g->set_sound_on(!g->is_sound_on);
    of_set_button();
    g->play_sound(kClick);
}

void DialogPause::on_music() {
    g->set_music_on(!g->is_music_on);
    if (g->is_music_on) {
        g->play_music("music/music_menu.ogg");
    } else {
        engine::AudioEngine::instance().stop_background_music(false);
    }
    g->play_sound(kClick);
    of_set_button();
}
