/*
 * Appends an AudioCall for each engine request and keeps a small music state beside the log. That
 * state is a name with a playing and a paused flag, which are not set together. Requests without
 * effect, such as a pause in silence, are logged too.
 */
#include "engine/headless/recording_audio.h"

namespace engine::headless {

using Kind = AudioCall::Kind;

void RecordingAudio::preload_effect(const std::string& file) {
    preloaded_.insert(file);
    calls_.push_back({Kind::preload_effect, file});
}

unsigned RecordingAudio::play_effect(const std::string& file, bool loop, float pitch, float pan,
                                     float gain) {
    // Ids count up from 1, and clear_calls() does not restart them.
    const unsigned id = next_id_++;
    calls_.push_back({Kind::play_effect, file, loop, pitch, pan, gain, id});
    return id;
}

void RecordingAudio::stop_effect(unsigned id) {
    AudioCall call{Kind::stop_effect, {}};
    call.id = id;
    calls_.push_back(call);
}

void RecordingAudio::stop_all_effects() {
    calls_.push_back({Kind::stop_all_effects, {}});
}

void RecordingAudio::play_background_music(const std::string& file, bool loop) {
    AudioCall call{Kind::play_music, file};
    call.loop = loop;
    calls_.push_back(call);
    music_ = file;
    music_playing_ = true;
    music_paused_ = false;
}

void RecordingAudio::pause_background_music() {
    calls_.push_back({Kind::pause_music, music_});
    if (music_playing_) {
        music_playing_ = false;
        music_paused_ = true;
    }
}

void RecordingAudio::resume_background_music() {
    calls_.push_back({Kind::resume_music, music_});
    // Resumes after a pause but not after a stop, which clears the paused flag.
    if (music_paused_) {
        music_playing_ = true;
        music_paused_ = false;
    }
}

void RecordingAudio::stop_background_music(bool release_data) {
    // Logged before the name may be cleared, so the record still tells which music was stopped.
    calls_.push_back({Kind::stop_music, music_});
    music_playing_ = false;
    music_paused_ = false;
    if (release_data) music_.clear();
}

std::vector<std::string> RecordingAudio::effects_played() const {
    std::vector<std::string> out;
    for (const AudioCall& c : calls_) {
        if (c.kind == Kind::play_effect) out.push_back(c.name);
    }
    return out;
}

}  // namespace engine::headless
