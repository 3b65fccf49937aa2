#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string_view>

namespace engine {

// The keys the engine reports; a backend maps its own keys onto these and drops the rest.
// Back and escape are one key: a phone's back key and a desktop's Escape mean the same.
// The numbers are stable (a script may name a key by its number).
enum class KeyCode : int {
    none = 0,
    back = 6,
    escape = 6,
    backspace = 7,
    tab = 8,
    left = 26,
    right = 27,
    up = 28,
    down = 29,
    enter = 35,
    space = 59,
    a = 'A',
    d = 'D',
    m = 'M',
    p = 'P',
    s = 'S',
    w = 'W',
    f11 = 111,
};

// A key pressed or released, with the modifier held at the time.
struct KeyEvent {
    KeyCode code = KeyCode::none;
    bool shift = false;

    bool operator==(const KeyEvent&) const = default;
};

// Every key's name as scripts and documents spell it; back and escape come once, as "back".
struct KeyName {
    KeyCode code;
    std::string_view name;
};
std::span<const KeyName> key_names();
std::string_view key_name(KeyCode code);  // "" for none or an unknown number
// A name ("escape" too) or a known key's number, any case, optionally "shift+" before it;
// nothing when unknown.
std::optional<KeyEvent> parse_key(std::string_view text);

std::ostream& operator<<(std::ostream& out, KeyCode code);
std::ostream& operator<<(std::ostream& out, const KeyEvent& key);

}  // namespace engine
