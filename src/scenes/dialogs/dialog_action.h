#pragma once

// The choices a dialog reports to its listener; the values are part of the game's contract.
enum DialogAction : int {
    DA_FAIL_RETRY = 5,
    DA_FAIL_HOME = 6,
    DA_SUCC_NEXT = 7,
    DA_PAUSE_RESUME = 8,
    DA_PAUSE_MENU = 9,
    DA_PAUSE_RETRY = 10,
    DA_THANKS_GETIT = 18,
    DA_THANKS_GETIT2 = 19,
    DA_RATE_CLOSE = 20,
};
