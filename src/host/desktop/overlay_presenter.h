#pragma once
// Where the desktop host shows its placeholder screens (demo advertisements, the leaderboard).
// The program gives the engine-backed presenter; tests give a fake.

#include <functional>
#include <string>

namespace host {

struct Overlay {
    std::string text;      // lines separated by '\n'
    double seconds = 2.0;  // on the engine clock; 0: until the player dismisses it
};

class OverlayPresenter {
public:
    virtual ~OverlayPresenter() = default;
    // Shows the overlay over everything, swallowing touches and keys, until its seconds have
    // passed, the player dismisses it (a touch, which it swallows, or the back key) or its
    // scene goes away; then calls closed exactly once.
    virtual void show(const Overlay& overlay, std::function<void()> closed) = 0;
};

}  // namespace host
