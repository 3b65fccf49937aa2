#include "engine/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"

namespace engine::sdl {

namespace {

constexpr int kChannels = 16;
constexpr const char* kTag = "audio";

bool exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(path, ec);
}

}  // namespace

bool sound_output_present(const SoundPlaces& places) {
#ifdef __linux__
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    const char* server = std::getenv("PULSE_SERVER");
    if ((driver && *driver) || (server && *server)) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const std::string dir = runtime;
        if (exists(dir + "/pulse/native") || exists(dir + "/pipewire-0")) return true;
    }
    if (exists(places.system_server) || exists(places.oss)) return true;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(places.devices, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("pcmC") && name.ends_with("p")) return true;
    }
    return false;
#else
    (void)places;
    return true;
#endif
}

SdlAudio::~SdlAudio() {
    close();
}

bool SdlAudio::open() {
    if (open_) return true;
    if (!sound_output_present()) {
        log_info(kTag, "no sound device or sound server; playing silently");
        return false;
    }
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log_warning(kTag, std::string("no audio device, playing silently: ") + SDL_GetError());
            return false;
        }
        owns_subsystem_ = true;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log_warning(kTag, std::string("no audio device, playing silently: ") + Mix_GetError());
        Mix_Quit();
        if (owns_subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        owns_subsystem_ = false;
        return false;
    }
    Mix_AllocateChannels(kChannels);
    channel_ids_.assign(kChannels, 0);
    open_ = true;
    return true;
}

void SdlAudio::close() {
    if (!open_) return;
    // Order matters: stop playback, free the music and chunks, and only then close the mixer.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    free_music();
    for (auto& [name, c] : chunks_) Mix_FreeChunk(c);
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    if (owns_subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    owns_subsystem_ = false;
    open_ = false;
}

namespace {

// Sounds are read through the engine's file reader, which never opens a FIFO or a device
// (SDL's own open would wait on a FIFO for ever); SDL decodes the bytes from memory.
constexpr std::size_t kMaxSoundBytes = 32u << 20;

bool read_sound(const std::string& file, std::vector<std::uint8_t>& out, std::string& why) {
    std::string bytes;
    switch (FileUtils::instance().read_file(file, kMaxSoundBytes, bytes)) {
        case FileReadError::none:
            out.assign(bytes.begin(), bytes.end());
            return true;
        case FileReadError::missing:
            why = "file missing";
            break;
        case FileReadError::too_large:
            why = "file too large";
            break;
        case FileReadError::unreadable:
            why = "not a regular file, or unreadable";
            break;
    }
    return false;
}

SDL_RWops* memory_stream(const std::vector<std::uint8_t>& bytes) {
    return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace

Mix_Chunk* SdlAudio::chunk(const std::string& file) {
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!read_sound(file, bytes, why)) {
        log_warning(kTag, "cannot load sound '" + file + "': " + why);
        return nullptr;
    }
    // A chunk is decoded whole: the bytes can go once it is made.
    Mix_Chunk* c = Mix_LoadWAV_RW(memory_stream(bytes), 1);
    if (!c) {
        log_warning(kTag, "cannot load sound '" + file + "': " + Mix_GetError());
        return nullptr;  // not remembered: the file may appear later
    }
    chunks_.emplace(file, c);
    return c;
}

void SdlAudio::preload_effect(const std::string& file) {
    if (open_) chunk(file);
}

unsigned SdlAudio::play_effect(const std::string& file, bool loop, float /*pitch*/, float pan,
                               float gain) {
    if (!open_) return 0;
    Mix_Chunk* c = chunk(file);
    if (!c) return 0;
    const int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return 0;  // every channel busy
    // std::clamp lets NaN through, so non-finite values are replaced first: full volume here,
    // centre for the pan. A gain of 0.5 becomes 64 of SDL_mixer's 128.
    const float g = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 1.0f;
    Mix_Volume(channel, static_cast<int>(std::lround(g * MIX_MAX_VOLUME)));
    const float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    // Equal level at the centre; one side fades out as the pan moves away from it.
    const auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - p)));
    // A pan of 0.5 gives left 128 and right 255; a pan of -1 gives 255 and 0.
    const auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + p)));
    Mix_SetPanning(channel, left, right);
    const unsigned id = next_id_++;
    // Replaces the id of the sound that had this channel before, so that old id can no longer stop
    // the new sound.
    channel_ids_[static_cast<std::size_t>(channel)] = id;
    return id;
}

void SdlAudio::stop_effect(unsigned id) {
    if (!open_ || id == 0) return;
    for (std::size_t ch = 0; ch < channel_ids_.size(); ++ch) {
        if (channel_ids_[ch] != id) continue;
        channel_ids_[ch] = 0;
        // An id stays listed after its sound ends by itself, so the channel may already be idle.
        if (Mix_Playing(static_cast<int>(ch))) Mix_HaltChannel(static_cast<int>(ch));
    }
}

void SdlAudio::stop_all_effects() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    std::fill(channel_ids_.begin(), channel_ids_.end(), 0u);
}

void SdlAudio::free_music() {
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    music_bytes_.clear();  // after the music that streamed from them
    music_file_.clear();
}

void SdlAudio::play_background_music(const std::string& file, bool loop) {
    if (!open_) return;
    if (!music_ || music_file_ != file) {
        Mix_HaltMusic();
        free_music();
        std::string why;
        if (!read_sound(file, music_bytes_, why)) {
            log_warning(kTag, "cannot load music '" + file + "': " + why);
            return;
        }
        // Music streams from its bytes while it plays: they stay with it (free_music).
        music_ = Mix_LoadMUS_RW(memory_stream(music_bytes_), 1);
        if (!music_) {
            music_bytes_.clear();
            log_warning(kTag, "cannot load music '" + file + "': " + Mix_GetError());
            return;
        }
        music_file_ = file;
    }
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        log_warning(kTag, "cannot play music '" + file + "': " + Mix_GetError());
    }
}

void SdlAudio::pause_background_music() {
    if (open_) Mix_PauseMusic();
}

void SdlAudio::resume_background_music() {
    if (open_) Mix_ResumeMusic();
}

void SdlAudio::stop_background_music(bool release_data) {
    if (!open_) return;
    Mix_HaltMusic();
    if (release_data) free_music();
}

bool SdlAudio::is_background_music_playing() const {
    // Mix_PlayingMusic stays true during a pause, hence the separate test.
    return open_ && Mix_PlayingMusic() && !Mix_PausedMusic();
}

}  // namespace engine::sdl
