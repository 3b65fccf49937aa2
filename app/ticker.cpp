/*
 * Creates the node and hands each update's step to its stored function.
 */
#include "ticker.h"

namespace app {

Ticker* Ticker::create(Tick tick) {
    return engine::make_node<Ticker>(std::move(tick));
}

void Ticker::update(double dt) {
    // Calling an empty std::function would throw.
    if (tick_) tick_(dt);
}

}  // namespace app
