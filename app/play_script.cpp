#include "play_script.h"

#include <sys/resource.h>

#include <limits>
#include <optional>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "board/panel_game.h"
#include "engine/draw/sprite.h"
#include "engine/draw/texture_cache.h"
#include "engine/core/input_event.h"
#include "engine/core/key_codes.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "model/morvek_manager.h"
#include "input_bounds.h"
#include "player_input.h"
#include "scenes/layer_game.h"
#include "ui/pui.h"

namespace app {

namespace {

std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool parse_count(const std::string& text, long& out) {
    return parse_whole(text, 0, std::numeric_limits<long>::max(), out);
}

std::string key_list() {
    std::string out;
    for (const engine::KeyName& k : engine::key_names()) {
        out += (out.empty() ? "" : ", ") + std::string(k.name);
    }
    return out;
}

// One step's words: a verb and at most one argument.
std::string parse_step(const std::string& word, const std::string& arg, PlayStep& step) {
    using Kind = PlayStep::Kind;
    const auto needs = [&](const std::string& what) {
        return "'" + word + "' wants " + what + (arg.empty() ? "" : ", got '" + arg + "'");
    };
    if (word == "wait" || word == "away") {
        step.kind = word == "wait" ? Kind::wait : Kind::away;
        if (!parse_seconds(arg, step.seconds)) return needs("seconds from 0 to 3600");
    } else if (word == "tap" || word == "until") {
        step.kind = word == "tap" ? Kind::tap : Kind::until;
        if (arg.empty()) return needs("a node name");
        step.text = arg;
    } else if (word == "link") {
        step.kind = Kind::link;
        if (arg == "all") {
            step.count = -1;
        } else if (!parse_whole(arg, 0, kMaxLinks, step.count)) {
            return needs("a count from 0 to " + std::to_string(kMaxLinks) + " or 'all'");
        }
    } else if (word == "key") {
        step.kind = Kind::key;
        const std::optional<engine::KeyEvent> key = engine::parse_key(arg);
        if (!key) return needs("a key name (" + key_list() + ", each also as shift+NAME)");
        step.key = *key;
    } else if (word == "shot") {
        step.kind = Kind::shot;
        if (arg.empty()) return needs("a file");
        step.text = arg;
    } else if (word == "seed") {
        step.kind = Kind::seed;
        if (!parse_count(arg, step.count) || step.count > 4294967295L) {
            return needs("a number from 0 to 4294967295");
        }
    } else if (word == "size") {
        step.kind = Kind::size;
        const auto x = arg.find('x');
        long w = 0, h = 0;
        if (x == std::string::npos || !parse_count(arg.substr(0, x), w) ||
            !parse_count(arg.substr(x + 1), h) || w < 1 || h < 1 || w > 8192 || h > 8192) {
            return needs("WIDTHxHEIGHT");
        }
        step.width = static_cast<int>(w);
        step.height = static_cast<int>(h);
    } else if (word == "state" || word == "memory") {
        step.kind = word == "state" ? Kind::state : Kind::memory;
        if (!arg.empty()) return "'" + word + "' takes nothing, got '" + arg + "'";
    } else {
        return "unknown step '" + word + "'";
    }
    return {};
}

// Seconds of frame time an until step may wait. The error text in before_frame spells the number
// out, so change the two together.
constexpr double kUntilLimit = 30.0;

bool shown(const std::string& name) {
    return shown_node(name) != nullptr;
}

}  // namespace

// Blank items are skipped and not counted, so a trailing comma does no harm and "wait 1,,jump"
// reports step 2. Each item is cut at its first blank: the argument keeps its inner spaces, as in
// a file name, but cannot hold a comma. On an error the steps read so far stay in the result.
PlayParse parse_play_script(const std::string& text) {
    PlayParse result;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        item = trim(item);
        if (item.empty()) continue;
        const auto space = item.find_first_of(" \t");
        const std::string word = item.substr(0, space);
        const std::string arg = space == std::string::npos ? "" : trim(item.substr(space));
        PlayStep step;
        if (std::string error = parse_step(word, arg, step); !error.empty()) {
            result.error = "--play step " + std::to_string(result.steps.size() + 1) + ": " + error;
            return result;
        }
        result.steps.push_back(std::move(step));
    }
    if (result.steps.empty()) result.error = "--play wants at least one step";
    return result;
}

std::string play_script_help() {
    return "  --play STEPS        play as a player would, then quit (the screenshot, if any,\n"
           "                      is of the last frame); steps separated by commas:\n"
           "                      wait S (S up to 3600); until NAME (a node is shown, within\n"
           "                      30 s); tap NAME (a shown node); link N (up to 100000) or\n"
           "                      link all (pairs the hint finds); key NAME (back or escape,\n"
           "                      backspace, tab, enter, space, left, right, up, down, w, a,\n"
           "                      s, d, p, m, f11; shift+NAME with Shift held); away S\n"
           "                      (background for S s, up to 3600); shot FILE; state (mode,\n"
           "                      level, score, time); memory (peak RSS, textures, in KB);\n"
           "                      seed N (repeatable boards from here on); size WxH (the\n"
           "                      window)\n";
}

PlayScript::PlayScript(std::vector<PlayStep> steps, Hooks hooks)
    : steps_(std::move(steps)), hooks_(std::move(hooks)) {}

// Returns true while something is left to do, and false once the script has ended or failed; after
// a failure it keeps returning false. What an earlier step left pending is handled before new
// steps run, and dt is charged to it from the call after the one that started it.
bool PlayScript::before_frame(double dt) {
    if (!error_.empty()) return false;
    if (!until_.empty()) {
        until_left_ -= dt;
        // The node is looked for before the time is judged, so one that appears in the very frame
        // the limit runs out still counts.
        if (!shown(until_)) {
            if (until_left_ > 0) return true;
            error_ = "--play: no node '" + until_ + "' was shown within 30 s";
            return false;
        }
        until_.clear();
    }
    // With dt 0.25, "wait 0.5" holds back two calls: the first leaves 0.25 and returns, the second
    // reaches 0 and goes on to the next step. The 1e-9 keeps a rounding remainder from costing one
    // more frame.
    if (wait_left_ > 1e-9) {
        wait_left_ -= dt;
        if (wait_left_ > 1e-9) return true;
        if (away_) {
            away_ = false;
            send_input(engine::InputEvent::Type::enter_foreground);
        }
    }
    // "link 3" makes its first link when the step runs and one in each of the next two calls. The
    // call that makes the last link also goes on to the following steps.
    if (links_left_ != 0) {
        continue_links();
        if (links_left_ != 0) return true;
    }
    // Runs steps until one leaves something pending, so "tap a, tap b" happens within one frame.
    // next_ moves on before the step runs, which means a step is not repeated.
    while (next_ < steps_.size() && wait_left_ <= 1e-9 && links_left_ == 0 && until_.empty()) {
        if (!run_step(steps_[next_++])) return false;
    }
    return next_ < steps_.size() || wait_left_ > 1e-9 || links_left_ != 0 || !until_.empty();
}

bool PlayScript::run_step(const PlayStep& step) {
    using Kind = PlayStep::Kind;
    switch (step.kind) {
        case Kind::wait:
            wait_left_ = step.seconds;
            return true;
        case Kind::away:
            send_input(engine::InputEvent::Type::enter_background);
            // Tells before_frame that the end of this wait must send enter_foreground, which a
            // plain wait does not.
            away_ = true;
            // Even "away 0" comes back only after a frame has passed in the background.
            wait_left_ = std::max(step.seconds, 1e-6);
            return true;
        case Kind::until:
            if (!shown(step.text)) {
                until_ = step.text;
                until_left_ = kUntilLimit;
            }
            return true;
        case Kind::tap:
            return tap_node(step.text);
        case Kind::link:
            // The first link now, the rest one a frame, as a quick player's taps.
            links_left_ = step.count;
            continue_links();
            return true;
        case Kind::key:
            press_key(step.key);
            return true;
        case Kind::shot:
            // A missing hook counts as a failed screenshot, while a size step without its hook is
            // passed over.
            if (hooks_.shot && hooks_.shot(step.text)) return true;
            error_ = "could not write the screenshot " + step.text;
            return false;
        case Kind::state:
            print_state();
            return true;
        case Kind::memory:
            print_memory();
            return true;
        case Kind::size:
            if (hooks_.resize) hooks_.resize(step.width, step.height);
            return true;
        case Kind::seed:
            // Launch seeded from the wall clock; this makes the boards from here on repeatable.
            std::srand(static_cast<unsigned>(step.count));
            return true;
    }
    return true;
}

bool PlayScript::tap_node(const std::string& name) {
    // The qualified name picks the free function; without app:: the member would call itself
    // without end.
    if (app::tap_node(name)) return true;
    error_ = "--play: no shown node '" + name + "' to tap";
    return false;
}

void PlayScript::continue_links() {
    if (links_left_ == 0) return;
    // A negative count, from "link all", is not counted down, so it lasts until no pair can be
    // linked. A count larger than the pairs available ends the same way, without an error.
    if (!link_one()) {
        links_left_ = 0;  // no game or no move left: the game ends the level its own way
    } else if (links_left_ > 0) {
        --links_left_;
    }
}

// Taps the pair the hint search proposes; false when there is no game or no move.
bool PlayScript::link_one() {
    LayerGame* game = running_game();
    // The order matters, as each test guards the pointer used by the next. Without a symbol batch
    // the board is treated as having no move.
    if (!game || !game->board_panel || !game->board_panel->batch_symbol) return false;
    const std::vector<CellPoint> pair = g->of_find_next();
    if (pair.size() < 2) return false;
    // Both cells are tapped in the same frame, in the order the search gave them.
    for (const CellPoint cell : {pair[0], pair[1]}) tap_cell(cell);
    return true;
}

// Peak resident memory of the process and the cached textures' pixels, in kilobytes.
void PlayScript::print_memory() {
    // Linux reports ru_maxrss in kilobytes, so it is printed unchanged, while the texture bytes
    // are divided by 1024, rounding down if they are an integer. The zeroed struct makes a failed
    // query print 0.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::cout << "memory peak_rss_kb " << usage.ru_maxrss << " texture_kb "
              << engine::TextureCache::instance().pixel_bytes() / 1024 << " textures "
              << engine::TextureCache::instance().size() << std::endl;
}

void PlayScript::print_state() const {
    LayerGame* game = running_game();
    std::cout << "state scene " << (game ? "game" : "menu") << " mode " << g->mode << " level "
              << g->game_level << " score " << g->score_current << " best " << g->score_max
              << " time " << g->time_left << "/" << g->time_total << " playing "
              << (game && game->is_playing() ? 1 : 0) << " clock " << std::fixed
              << std::setprecision(3) << engine::Director::instance().clock() << std::endl;
}

}  // namespace app
