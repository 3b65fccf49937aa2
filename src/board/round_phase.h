#pragma once
// A level's round as one value: the rows of the game scene's state table. The board reports
// what happened on it (cleared, no move, time up); the game layer the rest. next_phase is the
// one place a round changes.

#include <string_view>

enum class RoundPhase {
    ready,    // before the ready-go cue: the round-start offer; no taps, no countdown
    playing,  // taps reach the board, the countdown counts
    paused,   // the pause dialog is open
    no_move,  // decided, no pair links: taps and the clock go on until the failure dialog
    cleared,  // decided: the board is empty
    time_up,  // decided: the time ran out (a continue brings the round back)
    failed,   // the failure dialog is open
    closed,   // the scene is on its way out and takes no further choices
};

enum class RoundEvent {
    start,    // the ready-go cue ended
    pause,
    resume,
    clear,    // the board was cleared
    no_move,  // no pair links any more
    time_up,
    go_on,    // a continue bought more time
    fail,     // the failure dialog opens
    close,
};

// Where an event takes a round; an event a phase does not expect leaves it as it is.
RoundPhase next_phase(RoundPhase from, RoundEvent event);

// Taps reach the board and the countdown counts.
bool round_plays(RoundPhase phase);
// The round has been decided (a continue may still undo a time-up).
bool round_decided(RoundPhase phase);

std::string_view phase_name(RoundPhase phase);
