#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/audio_engine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine::sdl {

// Where sound could come out, as far as can be told without opening a device: a driver the
// user chose (SDL_AUDIODRIVER), a sound server's socket (PULSE_SERVER, or PulseAudio's or
// PipeWire's in XDG_RUNTIME_DIR or /run) or a sound card's playback device. Without any,
// trying to open one only prints the sound library's complaints and costs a wait.
struct SoundPlaces {
    std::string devices = "/dev/snd";  // ALSA's pcmC*D*p playback devices
    std::string oss = "/dev/dsp";
    std::string system_server = "/run/pulse/native";
};
bool sound_output_present(const SoundPlaces& places = {});

// Effects and music through SDL_mixer. Without an audio device it stays silent (one
// information line when there is none to be seen, else one warning); every call is then
// harmless. Effects are decoded once and kept by name.
class SdlAudio : public AudioEngine {
public:
    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the device (initialising SDL's audio subsystem); false means silence.
    bool open();
    void close();
    bool is_open() const { return open_; }

    void preload_effect(const std::string& file) override;
    // Pitch is not supported by SDL_mixer and is ignored.
    unsigned play_effect(const std::string& file, bool loop, float pitch, float pan,
                         float gain) override;
    void stop_effect(unsigned id) override;
    void stop_all_effects() override;

    void play_background_music(const std::string& file, bool loop) override;
    void pause_background_music() override;
    void resume_background_music() override;
    void stop_background_music(bool release_data) override;
    bool is_background_music_playing() const override;

    std::size_t cached_effect_count() const { return chunks_.size(); }

private:
    Mix_Chunk* chunk(const std::string& file);
    void free_music();

    bool open_ = false;
    bool owns_subsystem_ = false;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::vector<unsigned> channel_ids_;  // effect id playing on each channel
    unsigned next_id_ = 1;
    Mix_Music* music_ = nullptr;
    std::vector<std::uint8_t> music_bytes_;  // what music_ streams from
    std::string music_file_;
};

}  // namespace engine::sdl
