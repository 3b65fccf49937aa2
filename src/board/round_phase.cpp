#include "board/round_phase.h"

RoundPhase next_phase(RoundPhase from, RoundEvent event) {
    using P = RoundPhase;
    using E = RoundEvent;
    if (from == P::closed) return from;
    switch (event) {
        case E::start:
            return from == P::ready ? P::playing : from;
        case E::pause:
            return from == P::playing ? P::paused : from;
        case E::resume:
            return from == P::paused ? P::playing : from;
        case E::clear:
            // The failure dialog stays once it is open.
            return from == P::failed ? from : P::cleared;
        case E::no_move:
            return from == P::playing ? P::no_move : from;
        case E::time_up:
            return from == P::playing || from == P::no_move ? P::time_up : from;
        case E::go_on:
            return from == P::time_up ? P::playing : from;
        case E::fail:
            return P::failed;
        case E::close:
            return P::closed;
    }
    return from;
}

bool round_plays(RoundPhase phase) {
    return phase == RoundPhase::playing || phase == RoundPhase::no_move;
}

bool round_decided(RoundPhase phase) {
    switch (phase) {
        case RoundPhase::no_move:
        case RoundPhase::cleared:
        case RoundPhase::time_up:
        case RoundPhase::failed:
            return true;
        default:
            return false;
    }
}

std::string_view phase_name(RoundPhase phase) {
    switch (phase) {
        case RoundPhase::ready:
            return "ready";
        case RoundPhase::playing:
            return "playing";
        case RoundPhase::paused:
            return "paused";
        case RoundPhase::no_move:
            return "no move";
        case RoundPhase::cleared:
            return "cleared";
        case RoundPhase::time_up:
            return "time up";
        case RoundPhase::failed:
            return "failed";
        case RoundPhase::closed:
            return "closed";
    }
    return "?";
}
