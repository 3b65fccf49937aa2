#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { debug, info, warning, error };

// The platform log: one line with a tag and a level. Default sink: stderr.
void log(LogLevel level, std::string_view tag, std::string_view message);
inline void log_debug(std::string_view tag, std::string_view m) {
    log(LogLevel::debug, tag, m);
}
inline void log_info(std::string_view tag, std::string_view m) {
    log(LogLevel::info, tag, m);
}
inline void log_warning(std::string_view tag, std::string_view m) {
    log(LogLevel::warning, tag, m);
}
inline void log_error(std::string_view tag, std::string_view m) {
    log(LogLevel::error, tag, m);
}

using LogSink = std::function<void(LogLevel, std::string_view tag, std::string_view message)>;
// Replaces the sink (an empty one restores stderr); returns the previous sink.
LogSink set_log_sink(LogSink sink);
const char* log_level_name(LogLevel level);
// The least level the default sink writes to stderr (default: debug, every line). A
// replaced sink and LogCapture still see every line.
void set_stderr_log_level(LogLevel least);

struct LogLine {
    LogLevel level;
    std::string tag;
    std::string message;
};

// Test hook: collects every line while alive (and still echoes to the previous sink).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    // Lines at warning level or above, as "tag: message", for test failure output.
    std::vector<std::string> warnings() const;
    bool contains(std::string_view text) const;
    void clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    LogSink previous_;
};

}  // namespace engine
