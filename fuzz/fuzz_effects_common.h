#pragma once

#include "engine/core/log.h"

// Damaged input is the point of fuzzing: keep the log quiet so the fuzzer runs fast.
inline void silence_effects_log() {
    engine::set_log_sink([](engine::LogLevel, std::string_view, std::string_view) {});
}
