// PanelGame play: a touch to a cell, selection, and the animation of what a link did.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "board/panel_cells.h"
#include "board/board_owner.h"
#include "board/panel_game.h"
#include "board/panel_up.h"
#include "board/sprite_morvek.h"
#include "engine/actions/actions.h"
#include "engine/draw/sprite.h"
#include "engine/draw/sprite_frame_cache.h"
#include "engine/effects/particle_system.h"
#include "engine/scene/event_listener.h"
#include "engine/layout/layout_loader.h"
#include "engine/widgets/label_atlas.h"
#include "engine/widgets/text_bmfont.h"
#include "model/morvek_manager.h"
#include "text/pf.h"
#include "ui/pui.h"

using panel_cells::centre_of;
using panel_cells::on_board;
using panel_cells::sprite_at;
using panel_cells::symbol_frame_name;

namespace {

// Sixteen comma-separated numbers; of_music_init turns each into a file name, so the clicks
// alternate between music/combo0.mp3 and music/combo1.mp3.
constexpr const char* kSoundPattern = "0,1,0,1,0,1,0,1,0,1,0,1,0,1,0,1";
// Given to the loaded selection effect so that of_show_current can find it again, to remove it or
// to avoid adding a second one.
constexpr const char* kSelectName = "csb_frame_select";

}  // namespace

std::optional<CellPoint> PanelGame::cell_at(engine::Vec2 point) const {
    if (!batch_symbol || !(cell_height > 0.0f) || !(cell_width > 0.0f)) return std::nullopt;
    const engine::Vec2 local = batch_symbol->convert_to_node_space(point);
    const float fc = local.x / cell_height;
    const float fr = local.y / cell_width;
    // Truncated toward zero: less than a cell left of or below the board is column or row 0.
    // Checked as floats first, so a touch far away never overflows the conversion.
    if (!(fc > -1.0f) || !(fr > -1.0f)) return std::nullopt;
    if (fc >= static_cast<float>(g->column_count) || fr >= static_cast<float>(g->row_count)) {
        return std::nullopt;
    }
    return CellPoint{static_cast<int32_t>(fr), static_cast<int32_t>(fc)};
}

void PanelGame::do_touch(const engine::Touch& touch) {
    if (const std::optional<CellPoint> cell = cell_at(touch.location)) select_cell(*cell);
}

void PanelGame::select_cell(CellPoint p) {
    if (g->of_time_is_up() || !g->of_can_select(p) || p == current) return;
    if (current.row < 0) {
        current = p;
        of_show_current(true, p);
        of_music_step();
        return;
    }
    idle_ticks = 0;
    const LinkResult link = g->of_link(current, p);
    switch (link.outcome) {
        case LinkResult::Outcome::not_a_pair:
            return;
        case LinkResult::Outcome::different_symbols:
            move_selection(p);
            sound_step = 0;
            of_music_step();
            return;
        case LinkResult::Outcome::no_path:
            move_selection(p);
            return;
        case LinkResult::Outcome::linked:
            play_link(current, p, link);
            return;
    }
}

void PanelGame::move_selection(CellPoint cell) {
    of_show_current(false, current);
    current = cell;
    of_show_current(true, cell);
}

void PanelGame::play_link(CellPoint a, CellPoint b, const LinkResult& link) {
    const engine::Vec2 ca = centre_of(*this, a);
    const engine::Vec2 cb = centre_of(*this, b);
    const engine::Vec2 middle =
        batch_symbol->convert_to_world_space({(ca.x + cb.x) * 0.5f, (ca.y + cb.y) * 0.5f});
    of_show_current(true, b);
    of_play_path(link.path, link.symbol);
    of_clear_symbol(a, link.points, link.at_best[0]);
    of_clear_symbol(b, link.points, link.at_best[1]);
    of_music_step();
    current = {-1, -1};
    if (!owner) return;
    if (link.combo % 8 == 0) {
        owner->of_play_combo(static_cast<int>(std::clamp<int64_t>(link.combo / 8, 1, 4)));
    }
    if (link.combo >= 2) owner->of_play_combo_number(g->visible_size.width * 0.5f, middle.y);
    if (link.cleared) {
        owner->move_round(RoundEvent::clear);
        owner->of_succ();
    }
}

void PanelGame::of_show_current(bool on, CellPoint cell) {
    if (!on_board(cell)) return;
    SpriteMorvek* sprite = sprite_at(*this, cell);
    if (!sprite) return;
    if (sprite->frame) sprite->frame->set_sprite_frame(on ? "frame1.png" : "frame0.png");
    if (!on) {
        engine::Node* look = PUI::of_find_by_name(sprite->frame, kSelectName);
        if (look) look->remove_from_parent(true);
        return;
    }
    // From its cell, whatever jump or fall was running, so it comes back to rest there.
    sprite->stop_action_by_tag(panel_cells::kPlaceTag);
    sprite->set_position(centre_of(*this, cell));
    auto jump = engine::JumpBy::create(0.3, {0, 0}, cell_width * 0.2f, 1);
    jump->set_tag(panel_cells::kPlaceTag);
    sprite->run_action(jump);
    if (!sprite->frame || PUI::of_find_by_name(sprite->frame, kSelectName)) return;
    engine::Node* look = engine::load_layout("csb_effect1/effect_frame.csb");
    if (!look) return;
    look->set_name(kSelectName);
    const engine::Size size = sprite->frame->content_size();
    look->set_position(size.width * 0.5f, size.height * 0.5f);
    sprite->frame->add_child(look);
}

// Draws a link from nodes of its own and leaves the board's sprites alone, so the pair can be
// cleared straight afterwards. A path of three points gets three particle effects, two end symbols
// and two lines.
void PanelGame::of_play_path(const std::vector<CellPoint>& path, int symbol) {
    if (!batch_symbol) return;
    const std::size_t n = path.size();
    for (std::size_t i = 0; i < n; ++i) {
        const engine::Vec2 here = centre_of(*this, path[i]);
        engine::ParticleSystem* particles =
            engine::ParticleSystem::create("llk_par/particle_path.plist");
        particles->set_position(here);
        particles->set_auto_remove_on_finish(true);
        batch_symbol->add_child(particles);
        particles->set_scale(0.8f);

        if (i == 0 || i == n - 1) {
            engine::Sprite* end = PUI::of_create_sprite_by_position_frame(
                batch_symbol, here.x, here.y, symbol_frame_name(symbol), 0);
            if (end) {
                // Scaling takes 0.6 seconds and fading 1.5, side by side. The removal follows the
                // fade, the longer of the two, so the node is not taken away while still visible.
                end->run_action(engine::Spawn::create(
                    {engine::Sequence::create(
                         {engine::ScaleTo::create(0.1, scale_symbol_x * 1.2f),
                          engine::ScaleTo::create(0.5, scale_symbol_x * 0.5f)}),
                     engine::Sequence::create(
                         {engine::FadeOut::create(1.5), engine::RemoveSelf::create()})}));
            }
        }
        // The last point has no successor; this test keeps path[i + 1] in range.
        if (i + 1 < n) {
            const engine::Vec2 next = centre_of(*this, path[i + 1]);
            engine::Sprite* line = PUI::of_create_sprite_by_position_frame(
                batch_symbol, (here.x + next.x) * 0.5f, (here.y + next.y) * 0.5f,
                "effect_line_0.png", -1);
            if (!line) continue;
            engine::Animation animation;
            animation.delay_per_frame = 0.05;
            for (int f = 0; f < 9; ++f) {
                // Frames missing from the cache are left out, which shortens the animation; all
                // nine at 0.05 seconds last 0.45.
                const engine::SpriteFrame* frame = engine::SpriteFrameCache::instance().find(
                    "effect_line_" + std::to_string(f) + ".png");
                if (frame) animation.frames.push_back(*frame);
            }
            line->run_action(engine::Sequence::create(
                {engine::Animate::create(std::move(animation)), engine::RemoveSelf::create()}));
            line->set_scale(scale_symbol_x * 1.05f);
            // Points in the same row are joined by a horizontal line, so the picture gets a
            // quarter turn; between rows it is used as it is.
            if (path[i].row == path[i + 1].row) line->set_rotation(90);
        }
    }
}

void PanelGame::of_clear_symbol(CellPoint cell, int64_t points, bool at_best) {
    if (!on_board(cell)) return;
    SpriteMorvek* sprite = sprite_at(*this, cell);
    if (!sprite) return;
    if (sprite->frame) {
        sprite->frame->remove_from_parent(true);
        sprite->frame = nullptr;
    }
    sprite->run_action(engine::Sequence::create(
        {engine::ScaleTo::create(0.5, 0.0f), engine::RemoveSelf::create()}));
    sprites[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.column)] = nullptr;
    of_play_score_adding(points, centre_of(*this, cell), false, at_best);
}

void PanelGame::of_play_score_adding(int64_t points, engine::Vec2 position, bool big,
                                     bool at_best) {
    if (points < 1) return;
    if (!owner) return;
    if (at_best) owner->of_play_new_record();
    engine::Node* layer = owner->owner_node();
    if (!layer) return;

    engine::Vec2 start;
    float scale = 0;
    double seconds = 0;
    if (big) {
        start = {g->visible_size.width * 0.5f, g->visible_size.height * 0.5f};
        scale = 2.0f * g->scale_ui;
        seconds = 3.0;
    } else {
        start = batch_symbol ? batch_symbol->convert_to_world_space(position) : position;
        scale = 1.5f * g->scale_ui;
        seconds = 1.2;
    }
    // Without a status bar the number fades where it starts.
    engine::Vec2 target = start;
    const engine::Node* score = owner->status_panel ? owner->status_panel->label_score : nullptr;
    if (score) {
        const engine::Size size = score->content_size();
        target = score->convert_to_world_space({size.width * 0.5f, size.height * 0.5f});
    }
    const engine::Vec2 from = layer->convert_to_node_space(start);
    const engine::Vec2 to = layer->convert_to_node_space(target);
    engine::LabelAtlas* label =
        PUI::of_create_number_score_adding(layer, from.x, from.y, scale, 9, PF::tostring(points));
    if (!label) return;
    BoardOwner* board_owner = owner;
    label->run_action(
        engine::Sequence::create({engine::Spawn::create({engine::MoveTo::create(seconds, to),
                                                         engine::ScaleTo::create(seconds, 0.6f)}),
                                  engine::Call::create([board_owner] {
                                      if (board_owner->status_panel)
                                          board_owner->status_panel->of_refresh();
                                  }),
                                  engine::RemoveSelf::create()}));
}

void PanelGame::of_music_init() {
    sound_step = 0;
    sounds.clear();
    for (const std::string& piece : PF::spilt(kSoundPattern, ",")) {
        sounds.push_back("music/combo" +
                         PF::tostring(static_cast<int32_t>(std::atoi(piece.c_str()))) + ".mp3");
    }
}

void PanelGame::of_music_step() {
    if (sounds.empty()) return;
    // The index may equal the size after the last sound; wrapping before the access keeps it in
    // range and starts the pattern again.
    if (sound_step >= sounds.size()) sound_step = 0;
    const std::string& name = sounds[sound_step];
    sound_step += 1;
    g->play_sound(name);
}
