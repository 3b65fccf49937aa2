#include "input_bounds.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace app {

bool parse_seconds(const std::string& text, double& out) {
    std::istringstream in(text);
    double s = 0;
    in >> s;
    if (!in || in.peek() != std::char_traits<char>::eof() || !std::isfinite(s) || s < 0 ||
        s > kMaxSeconds) {
        return false;
    }
    out = s;
    return true;
}

bool parse_whole(const std::string& text, long low, long high, long& out) {
    const char* end = text.data() + text.size();
    long n = 0;
    auto [p, ec] = std::from_chars(text.data(), end, n);
    if (ec != std::errc{} || p != end || n < low || n > high) return false;
    out = n;
    return true;
}

}  // namespace app
