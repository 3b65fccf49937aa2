#include "engine/core/audio_engine.h"

#include "engine/scene/director.h"

namespace engine {

AudioEngine& AudioEngine::instance() {
    if (Backend* backend = Director::instance().backend()) return backend->audio();
    static SilentAudioEngine silent;
    return silent;
}

}  // namespace engine
