// The round's table: where each event takes each phase.
#include "board/round_phase.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using P = RoundPhase;
using E = RoundEvent;

TEST(RoundPhase, EventsMoveOnlyFromThePhasesThatExpectThem) {
    struct Case {
        P from;
        E event;
        P to;
    };
    const std::vector<Case> cases = {
        {P::ready, E::start, P::playing},
        {P::playing, E::start, P::playing},
        {P::playing, E::pause, P::paused},
        {P::no_move, E::pause, P::no_move},
        {P::paused, E::resume, P::playing},
        {P::playing, E::resume, P::playing},
        {P::playing, E::clear, P::cleared},
        {P::time_up, E::clear, P::cleared},
        {P::failed, E::clear, P::failed},
        {P::playing, E::no_move, P::no_move},
        {P::ready, E::no_move, P::ready},
        {P::playing, E::time_up, P::time_up},
        {P::no_move, E::time_up, P::time_up},
        {P::cleared, E::time_up, P::cleared},
        {P::time_up, E::go_on, P::playing},
        {P::no_move, E::go_on, P::no_move},
        {P::no_move, E::fail, P::failed},
        {P::time_up, E::fail, P::failed},
        {P::failed, E::close, P::closed},
        {P::closed, E::start, P::closed},
        {P::closed, E::fail, P::closed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(next_phase(c.from, c.event), c.to)
            << phase_name(c.from) << " + event " << static_cast<int>(c.event);
    }
}

TEST(RoundPhase, PlayingAndDecided) {
    EXPECT_TRUE(round_plays(P::playing));
    EXPECT_TRUE(round_plays(P::no_move));
    EXPECT_FALSE(round_plays(P::paused));
    EXPECT_FALSE(round_plays(P::time_up));
    for (P decided : {P::no_move, P::cleared, P::time_up, P::failed}) {
        EXPECT_TRUE(round_decided(decided)) << phase_name(decided);
    }
    for (P open : {P::ready, P::playing, P::paused, P::closed}) {
        EXPECT_FALSE(round_decided(open)) << phase_name(open);
    }
}

}  // namespace
