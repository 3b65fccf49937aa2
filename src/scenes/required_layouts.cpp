#include "scenes/required_layouts.h"

#include <vector>

#include "engine/layout/layout_loader.h"

namespace {

struct RequiredLayout {
    const char* file;
    std::vector<std::string> nodes;  // what the game cannot play without
};

const RequiredLayout kRequired[] = {
    {"csb_ui1/panel_loading.csb", {"loadingbar_percent"}},
    {"csb_ui1/panel_menu.csb", {"button_play1", "button_play2", "button_play3"}},
    {"csb_ui1/layer_game.csb", {"panel_game", "panel_symbol", "panel_up", "button_pause"}},
    {"csb_ui1/ad_target/dialog_ad_gift.csb", {"button_play"}},
    {"csb_ui1/ad_goon/dialog_goon.csb", {"button_close"}},
    {"csb_ui1/dialog_pause.csb", {"button_close", "button_home", "button_retry"}},
    {"csb_ui1/dialog_fail.csb", {"button_retry", "button_home"}},
    {"csb_ui1/dialog_rate.csb", {"button_close"}},
};

}  // namespace

std::string required_layout_fault() {
    for (const RequiredLayout& layout : kRequired) {
        const std::string fault = engine::layout_fault(layout.file, layout.nodes);
        if (!fault.empty()) return std::string(layout.file) + " " + fault;
    }
    return {};
}
