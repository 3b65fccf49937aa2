#include "host/utf16.h"

#include <cstdint>

namespace host {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

struct LeadInfo {
    int length = 0;             // total bytes of the sequence; 0 for a byte that cannot lead
    std::uint32_t bits = 0;     // payload of the lead byte
    unsigned char low = 0x80;   // allowed range of the second byte (excludes overlongs and
    unsigned char high = 0xBF;  // surrogates and values above U+10FFFF)
};

LeadInfo lead_info(unsigned char b) {
    if (b >= 0xC2 && b <= 0xDF) return {2, b & 0x1Fu};
    if (b == 0xE0) return {3, 0, 0xA0, 0xBF};
    if (b == 0xED) return {3, 0x0D, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF) return {3, b & 0x0Fu};
    if (b == 0xF0) return {4, 0, 0x90, 0xBF};
    if (b == 0xF4) return {4, 0x04, 0x80, 0x8F};
    if (b >= 0xF1 && b <= 0xF3) return {4, b & 0x07u};
    return {};
}

void append_code_point(std::u16string& out, std::uint32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
        return;
    }
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

// Decodes one sequence at text[i]; returns the bytes consumed (at least 1).
std::size_t decode_one(std::string_view text, std::size_t i, std::u16string& out) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
        out.push_back(lead);
        return 1;
    }
    const LeadInfo info = lead_info(lead);
    if (info.length == 0) {
        out.push_back(kReplacement);
        return 1;
    }
    std::uint32_t cp = info.bits;
    std::size_t used = 1;
    for (int k = 1; k < info.length; ++k, ++used) {
        if (i + used >= text.size()) break;
        const auto b = static_cast<unsigned char>(text[i + used]);
        const unsigned char low = k == 1 ? info.low : 0x80;
        const unsigned char high = k == 1 ? info.high : 0xBF;
        if (b < low || b > high) break;
        cp = (cp << 6) | (b & 0x3Fu);
    }
    if (used == static_cast<std::size_t>(info.length)) {
        append_code_point(out, cp);
    } else {
        out.push_back(kReplacement);
    }
    return used;
}

}  // namespace

std::u16string utf8_to_utf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) i += decode_one(text, i, out);
    return out;
}

}  // namespace host
