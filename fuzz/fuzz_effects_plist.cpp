// Property-list reader and the point and rect forms on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/readers/plist.h"
#include "fuzz_effects_common.h"

namespace {

// Walks the whole tree through the typed lookups, as the atlas and emitter readers do.
void walk(const engine::PlistValue& value, int depth) {
    if (depth > 100) __builtin_trap();  // the reader's depth limit was broken
    for (std::size_t i = 0; i < value.size(); ++i) {
        (void)value.key_at(i);
        const engine::PlistValue& child = value.at(i);
        (void)child.as_int();
        (void)child.as_float();
        (void)engine::parse_plist_rect(child.as_string());
        (void)engine::parse_plist_point(child.as_string());
        walk(child, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silence_effects_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    walk(engine::parse_plist(text, "fuzz"), 0);
    return 0;
}
