#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "engine/scene/director.h"
#include "engine/core/file_utils.h"
#include "engine/sdl/sdl_backend.h"

namespace sdl_test {

inline const std::string kSource = MORVEK_SOURCE_DIR;

// A hidden SDL view of a known size with no audio, under the given video driver.
inline std::unique_ptr<engine::sdl::SdlBackend> make_backend(const char* driver, bool software,
                                                             engine::Size size = {200, 300}) {
    setenv("SDL_VIDEODRIVER", driver, 1);
    engine::FileUtils::instance().set_resource_root(kSource + "/resources");
    engine::sdl::SdlOptions options;
    options.window_size = size;
    options.hidden = true;
    options.software = software;
    options.virtual_clock = true;
    options.audio = false;
    auto backend = std::make_unique<engine::sdl::SdlBackend>(options);
    // Null covers both a failed backend and a failed view, and callers skip on it.
    if (!backend->ok() || !engine::Director::instance().create_view("test")) return nullptr;
    return backend;
}

}  // namespace sdl_test
