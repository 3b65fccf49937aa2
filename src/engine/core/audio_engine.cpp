#include "engine/core/audio_engine.h"

#include "engine/core/backend.h"

namespace engine {

namespace {

Backend* installed_backend = nullptr;

}  // namespace

void AudioEngine::use_backend(Backend* backend) {
    installed_backend = backend;
}

AudioEngine& AudioEngine::instance() {
    if (installed_backend) return installed_backend->audio();
    static SilentAudioEngine silent;
    return silent;
}

}  // namespace engine
