// BMFont text on arbitrary bytes: parsing and laying out text never crash.
#include <cstdint>
#include <string_view>

#include "engine/readers/bmfont.h"
#include "engine/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::set_log_sink([](auto, auto, auto) {}), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::BMFont font = engine::parse_bmfont(text, "fuzz");
    if (!font.empty()) (void)engine::layout_bmfont_text(font, text.substr(0, 64));
    return 0;
}
