#pragma once
// PlayScript: a player's steps given on the command line (--play), carried out between
// frames on whatever backend runs, so a headless run can reach any scene and be checked.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/key_codes.h"

namespace app {

struct PlayStep {
    enum class Kind { wait, until, tap, link, key, away, shot, state, memory, seed, size };
    Kind kind = Kind::wait;
    double seconds = 0;  // wait, away
    long count = 0;      // link (-1: until the board is empty); seed
    engine::KeyEvent key;
    int width = 0, height = 0;  // size
    std::string text;           // tap: node name; shot: file
};

struct PlayParse {
    std::vector<PlayStep> steps;
    std::string error;  // non-empty: the script was wrong
};

// Steps separated by commas: "wait S", "until NAME" (a shown node, within 30 s), "tap NAME",
// "link N" or "link all", "key NAME" (back, tab, shift+tab, enter, ..., or an engine key code), "away S",
// "shot FILE", "state", "memory", "seed N", "size WxH".
PlayParse parse_play_script(const std::string& text);
std::string play_script_help();

class PlayScript {
public:
    // What the program does for the steps that reach past the game.
    struct Hooks {
        std::function<bool(const std::string& file)> shot;
        std::function<void(int width, int height)> resize;  // the window, in window units
    };
    PlayScript(std::vector<PlayStep> steps, Hooks hooks);

    // Carries out what is due before the next frame of dt seconds; false once every step is
    // done or one failed.
    bool before_frame(double dt);
    const std::string& error() const { return error_; }

private:
    bool run_step(const PlayStep& step);
    bool tap_node(const std::string& name);
    void continue_links();
    bool link_one();
    void print_state() const;
    static void print_memory();

    std::vector<PlayStep> steps_;
    Hooks hooks_;
    std::size_t next_ = 0;
    double wait_left_ = 0;
    std::string until_;  // a node to wait for
    double until_left_ = 0;
    long links_left_ = 0;
    bool away_ = false;  // in the background until the wait ends
    std::string error_;
};

}  // namespace app
