#pragma once

#include "engine/core/geometry.h"
#include "engine/core/key_codes.h"

namespace engine {

// What a backend reports from its input and window system; the director dispatches it.
struct InputEvent {
    enum class Type {
        touch_began,
        touch_moved,
        touch_ended,
        touch_cancelled,
        // The mouse moved with no button held (no touch is under way); location only.
        pointer_moved,
        key_pressed,
        key_released,
        enter_background,
        enter_foreground,
        quit,
    };

    Type type = Type::quit;
    int touch_id = 0;
    Vec2 location;  // engine points, origin lower left
    KeyEvent key;   // for key_pressed and key_released
};

}  // namespace engine
