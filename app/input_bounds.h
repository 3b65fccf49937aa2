#pragma once
// The largest durations and counts the command line and --play accept. Each is far past any
// real use; without them a mistyped number (1e308) keeps a headless run stepping for ever.

#include <string>

namespace app {

inline constexpr double kMaxSeconds = 3600;  // --after, wait, away: an hour
inline constexpr long kMaxFrames = 216000;   // --frames: an hour at 60 a second
inline constexpr long kMaxLevels = 100000;   // --levels and --fault's stretch: hours of autoplay
inline constexpr long kMaxLinks = 100000;    // link N: far more pairs than a board holds

// Plain decimal seconds from 0 to kMaxSeconds ("2.5", "1e3"); false for anything else.
bool parse_seconds(const std::string& text, double& out);
// A whole number from low to high, nothing around it; false for anything else.
bool parse_whole(const std::string& text, long low, long high, long& out);

}  // namespace app
