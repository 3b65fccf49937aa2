#pragma once
// Records the overlays a host asked for and lets the test close them.

#include <functional>
#include <utility>
#include <vector>

#include "host/desktop/overlay_presenter.h"

namespace host_test {

class FakePresenter : public host::OverlayPresenter {
public:
    void show(const host::Overlay& overlay, std::function<void()> closed) override {
        shown.push_back(overlay);
        pending.push_back(std::move(closed));
    }
    void close_all() {
        auto callbacks = std::move(pending);
        pending.clear();
        for (auto& c : callbacks) c();
    }

    std::vector<host::Overlay> shown;
    std::vector<std::function<void()>> pending;
};

}  // namespace host_test
