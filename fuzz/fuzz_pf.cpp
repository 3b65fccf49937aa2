// Feeds arbitrary bytes to every reader of bracket-key text and matrices.
#include <cstddef>
#include <cstdint>
#include <string>

#include "text/pf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first bytes choose the shape so that small and odd shapes are both reached.
    const int32_t rows = size > 0 ? static_cast<int8_t>(data[0]) % 40 : 0;
    const int32_t cols = size > 1 ? static_cast<int8_t>(data[1]) % 40 : 0;
    const std::string text(reinterpret_cast<const char*>(data), size);

    const std::string value = PF::key(text, "screen_map");
    std::string formatted = PF::key_format(text, "screen_symbol");
    PF::format_string(formatted);
    PF::parse_matrix(text, ",", rows, cols, 1);
    PF::parse_matrix(value, "", rows, cols, -1);
    PF::parse_matrix_string(text, ",", rows, cols, "x");
    PF::spilt(text, ",");
    PF::spilt(text, "");
    PF::key_tmx_matrix(text, "layer");
    std::string copy = text;
    PF::replaceall(copy, "\n", "\n\n");
    return 0;
}
