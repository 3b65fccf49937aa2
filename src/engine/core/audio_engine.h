#pragma once

#include <string>

namespace engine {

class Backend;

// The audio engine a backend implements. File names are resource names as the game
// passes them; the backend resolves them (FileUtils::full_path).
class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    // The installed backend's audio, or a silent engine when none is installed.
    static AudioEngine& instance();
    // Whose audio instance() answers; the director hands over every backend it installs.
    static void use_backend(Backend* backend);

    virtual void preload_effect(const std::string& file) = 0;
    // Returns an id for stop_effect; 0 when nothing plays. pitch 1 = unchanged,
    // pan -1 (left) .. 1 (right), gain 0..1.
    virtual unsigned play_effect(const std::string& file, bool loop = false, float pitch = 1.0f,
                                 float pan = 0.0f, float gain = 1.0f) = 0;
    virtual void stop_effect(unsigned id) = 0;
    virtual void stop_all_effects() = 0;

    // Replaces the music playing before.
    virtual void play_background_music(const std::string& file, bool loop = true) = 0;
    virtual void pause_background_music() = 0;
    virtual void resume_background_music() = 0;
    // Keeps the music loaded unless release_data.
    virtual void stop_background_music(bool release_data = false) = 0;
    virtual bool is_background_music_playing() const = 0;
};

// Plays nothing; what AudioEngine::instance() gives without a backend.
class SilentAudioEngine : public AudioEngine {
public:
    void preload_effect(const std::string&) override {}
    unsigned play_effect(const std::string&, bool, float, float, float) override { return 0; }
    void stop_effect(unsigned) override {}
    void stop_all_effects() override {}
    void play_background_music(const std::string&, bool) override {}
    void pause_background_music() override {}
    void resume_background_music() override {}
    void stop_background_music(bool) override {}
    bool is_background_music_playing() const override { return false; }
};

}  // namespace engine
