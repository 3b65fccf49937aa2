// Storage and sound of the model. Until file storage lands these behave as on a first run:
// nothing is written, no saved game is found and the best score is 0.
#include "model/morvek_manager.h"

void MorvekManager::of_save(const std::string& /*slot*/) {}

bool MorvekManager::of_load(const std::string& /*slot*/) {
    return false;
}

void MorvekManager::of_save_max() {}

void MorvekManager::of_load_max() {
    score_max = 0;
}

void MorvekManager::of_save_clear(const std::string& /*slot*/) {}

void MorvekManager::of_init_app_data() {
    dialog_count = 0;
    pause_dialog_count = 0;
    is_sound_on = true;
    is_music_on = true;
}

void MorvekManager::play_sound(const std::string& /*name*/) {}

void MorvekManager::play_music(const std::string& /*name*/) {}
