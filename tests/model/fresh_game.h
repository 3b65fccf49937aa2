#pragma once
// The game's one global, fresh for each test.

#include "model/morvek_manager.h"

// g as after static initialisation when made and again when it goes, so no test sees what
// another one played, even when an assertion ended that one early. Hold it as a fixture
// member or as the first local of a test.
struct FreshGame {
    FreshGame() { g->reset(); }
    ~FreshGame() { g->reset(); }
    FreshGame(const FreshGame&) = delete;
    FreshGame& operator=(const FreshGame&) = delete;
};
