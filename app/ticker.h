#pragma once

#include <functional>

#include "engine/scene/node.h"

namespace app {

// An invisible node that calls a function every frame on the engine clock.
class Ticker : public engine::Node {
public:
    using Tick = std::function<void(double dt)>;
    static Ticker* create(Tick tick);
    explicit Ticker(Tick tick) : tick_(std::move(tick)) { schedule_update(); }

    void update(double dt) override;

private:
    Tick tick_;
};

}  // namespace app
