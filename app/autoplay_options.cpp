#include "autoplay_options.h"

#include <sstream>

#include "input_bounds.h"
#include "model/game_modes.h"

namespace app {

namespace {

bool parse_level(const std::string& text, long& out) {
    return parse_whole(text, 1, kMaxLevels, out);
}

std::string join(const std::vector<std::string>& parts, const std::string& between) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : between) + part;
    return text;
}

}  // namespace

std::string parse_save_fault(const std::string& text, SaveFault& out) {
    const auto colon = text.find(':');
    const auto dash = text.find('-', colon == std::string::npos ? 0 : colon);
    const std::string kind = text.substr(0, colon);
    long first = 0, last = 0;
    const bool range = colon != std::string::npos && dash != std::string::npos &&
                       parse_level(text.substr(colon + 1, dash - colon - 1), first) &&
                       parse_level(text.substr(dash + 1), last) && last >= first;
    if (kind == "read-only") {
        out.kind = SaveFault::Kind::read_only;
    } else if (kind == "failing-writes") {
        out.kind = SaveFault::Kind::failing_writes;
    } else {
        return "--fault wants read-only:FIRST-LAST or failing-writes:FIRST-LAST, got '" + text +
               "'";
    }
    if (!range) {
        return "--fault wants a stretch of levels FIRST-LAST (from 1 to " +
               std::to_string(kMaxLevels) + "), got '" + text + "'";
    }
    out.first_level = first;
    out.last_level = last;
    return {};
}

std::optional<WriteFault> parse_write_fault(const std::string& text) {
    if (text == "open") return WriteFault::open;
    if (text == "write") return WriteFault::write;
    return std::nullopt;
}

std::string parse_modes(const std::string& text, std::vector<std::string>& out) {
    std::vector<std::string> modes;
    std::istringstream in(text);
    std::string mode;
    while (std::getline(in, mode, ',')) {
        if (!find_game_mode(mode)) {
            return "--modes wants modes " + game_mode_list() + " separated by commas, got '" +
                   text + "'";
        }
        modes.push_back(mode);
    }
    if (modes.empty()) return "--modes wants at least one mode";
    out = modes;
    return {};
}

std::string autoplay_help() {
    return "  --autoplay          play by itself level after level, one line per level and a\n"
           "                      summary; exit 3 on a broken invariant (headless: full speed)\n"
           "  --levels N          level ends to play, then home and quit (default 20, at most\n"
           "                      100000)\n"
           "  --seed N            the autoplay's and the boards' random seed (default 1)\n"
           "  --modes LIST        modes to visit in turn, e.g. 1,3 (default " +
           join(game_mode_ids(), ",") + ")\n" +
           "  --extras            also pause, retry, go home, switch sound and music, and go\n"
           "                      to the background and back\n"
           "  --fault KIND:A-B    saves fail from level A to B of the run: read-only (the data\n"
           "                      directory) or failing-writes (cut part way); with\n"
           "                      MORVEK_SAVE_FAULT=open or =write in the environment, every\n"
           "                      save of the run fails so, unknown to the autoplay, whose\n"
           "                      checks must then go by the game's own warning\n";
}

}  // namespace app
