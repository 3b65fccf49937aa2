#pragma once
// Shows the desktop host's overlays on top of the engine's running scene.

#include "host/desktop/overlay_presenter.h"

namespace host {

class EngineOverlayPresenter : public OverlayPresenter {
public:
    // Above every layer and dialog of the game.
    static constexpr int kOverlayZOrder = 100000;

    // Without a running scene the overlay closes at once.
    void show(const Overlay& overlay, std::function<void()> closed) override;
};

}  // namespace host
