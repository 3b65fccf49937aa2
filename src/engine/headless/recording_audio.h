#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/audio_engine.h"

namespace engine::headless {

// One call the game made on the audio engine.
struct AudioCall {
    enum class Kind {
        preload_effect,
        play_effect,
        stop_effect,
        stop_all_effects,
        play_music,
        pause_music,
        resume_music,
        stop_music,
    };

    Kind kind;
    std::string name;  // file as passed; empty for calls without one
    bool loop = false;
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f;
    unsigned id = 0;  // effect id returned or stopped
};

// Plays nothing and records every call, with the music state a real engine would have.
class RecordingAudio : public AudioEngine {
public:
    void preload_effect(const std::string& file) override;
    unsigned play_effect(const std::string& file, bool loop, float pitch, float pan,
                         float gain) override;
    void stop_effect(unsigned id) override;
    void stop_all_effects() override;
    void play_background_music(const std::string& file, bool loop) override;
    void pause_background_music() override;
    void resume_background_music() override;
    void stop_background_music(bool release_data) override;
    bool is_background_music_playing() const override { return music_playing_; }

    const std::vector<AudioCall>& calls() const { return calls_; }
    void clear_calls() { calls_.clear(); }
    // Names of played effects, in order.
    std::vector<std::string> effects_played() const;
    const std::string& current_music() const { return music_; }
    bool is_music_paused() const { return music_paused_; }
    bool is_preloaded(const std::string& file) const { return preloaded_.count(file) != 0; }

private:
    std::vector<AudioCall> calls_;
    std::unordered_set<std::string> preloaded_;
    std::string music_;
    bool music_playing_ = false;
    bool music_paused_ = false;
    unsigned next_id_ = 1;
};

}  // namespace engine::headless
