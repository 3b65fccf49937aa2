#include "engine/core/log.h"

#include <cstdio>
#include <utility>

namespace engine {

namespace {

LogSink& current_sink() {
    static LogSink sink;
    return sink;
}

LogLevel& stderr_least() {
    static LogLevel least = LogLevel::debug;
    return least;
}

void write_stderr(LogLevel level, std::string_view tag, std::string_view message) {
    if (level < stderr_least()) return;
    std::fprintf(stderr, "[%s] %.*s: %.*s\n", log_level_name(level), static_cast<int>(tag.size()),
                 tag.data(), static_cast<int>(message.size()), message.data());
}

}  // namespace

const char* log_level_name(LogLevel level) {
    switch (level) {
        case LogLevel::debug:
            return "debug";
        case LogLevel::info:
            return "info";
        case LogLevel::warning:
            return "warning";
        case LogLevel::error:
            return "error";
    }
    return "?";
}

void log(LogLevel level, std::string_view tag, std::string_view message) {
    const LogSink& sink = current_sink();
    if (sink) {
        sink(level, tag, message);
    } else {
        write_stderr(level, tag, message);
    }
}

void set_stderr_log_level(LogLevel least) {
    stderr_least() = least;
}

LogSink set_log_sink(LogSink sink) {
    return std::exchange(current_sink(), std::move(sink));
}

LogCapture::LogCapture() {
    previous_ = set_log_sink([this](LogLevel level, std::string_view tag, std::string_view msg) {
        lines_.push_back({level, std::string(tag), std::string(msg)});
        if (previous_) {
            previous_(level, tag, msg);
        } else {
            write_stderr(level, tag, msg);
        }
    });
}

LogCapture::~LogCapture() {
    set_log_sink(std::move(previous_));
}

std::vector<std::string> LogCapture::warnings() const {
    std::vector<std::string> out;
    for (const LogLine& line : lines_) {
        if (line.level >= LogLevel::warning) out.push_back(line.tag + ": " + line.message);
    }
    return out;
}

bool LogCapture::contains(std::string_view text) const {
    for (const LogLine& line : lines_) {
        if (line.message.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace engine
