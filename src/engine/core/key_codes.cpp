#include "engine/core/key_codes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <ostream>
#include <string>

namespace engine {

namespace {

constexpr std::array kNames{
    KeyName{KeyCode::back, "back"},   KeyName{KeyCode::backspace, "backspace"},
    KeyName{KeyCode::tab, "tab"},     KeyName{KeyCode::enter, "enter"},
    KeyName{KeyCode::space, "space"}, KeyName{KeyCode::left, "left"},
    KeyName{KeyCode::right, "right"}, KeyName{KeyCode::up, "up"},
    KeyName{KeyCode::down, "down"},   KeyName{KeyCode::w, "w"},
    KeyName{KeyCode::a, "a"},         KeyName{KeyCode::s, "s"},
    KeyName{KeyCode::d, "d"},         KeyName{KeyCode::p, "p"},
    KeyName{KeyCode::m, "m"},         KeyName{KeyCode::f11, "f11"},
};

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

std::span<const KeyName> key_names() {
    return kNames;
}

std::string_view key_name(KeyCode code) {
    for (const KeyName& k : kNames) {
        if (k.code == code) return k.name;
    }
    return {};
}

std::optional<KeyEvent> parse_key(std::string_view text) {
    std::string name = lower(text);
    KeyEvent key;
    constexpr std::string_view shift = "shift+";
    if (name.starts_with(shift)) {
        key.shift = true;
        name.erase(0, shift.size());
    }
    if (name == "escape") name = "back";
    if (!name.empty() && std::all_of(name.begin(), name.end(), ::isdigit) && name.size() < 5) {
        key.code = static_cast<KeyCode>(std::stoi(name));
        if (key_name(key.code).empty()) return std::nullopt;
        return key;
    }
    for (const KeyName& k : kNames) {
        if (k.name == name) {
            key.code = k.code;
            return key;
        }
    }
    return std::nullopt;
}

std::ostream& operator<<(std::ostream& out, KeyCode code) {
    const std::string_view name = key_name(code);
    if (name.empty()) return out << "key " << static_cast<int>(code);
    return out << name;
}

std::ostream& operator<<(std::ostream& out, const KeyEvent& key) {
    return out << (key.shift ? "shift+" : "") << key.code;
}

}  // namespace engine
