// The rules of play: linking two cells, the countdown, the time bonus and the record.
#include <algorithm>

#include "model/morvek_manager.h"
#include "text/pf.h"

namespace {

bool inside(const IntMatrix& matrix, CellPoint cell) {
    return cell.row >= 0 && cell.column >= 0 &&
           static_cast<size_t>(cell.row) < matrix.size() &&
           static_cast<size_t>(cell.column) < matrix[static_cast<size_t>(cell.row)].size();
}

int32_t& at(IntMatrix& matrix, CellPoint cell) {
    return matrix[static_cast<size_t>(cell.row)][static_cast<size_t>(cell.column)];
}

int32_t at(const IntMatrix& matrix, CellPoint cell) {
    return matrix[static_cast<size_t>(cell.row)][static_cast<size_t>(cell.column)];
}

// Inside the counts and both matrices: the counts are never trusted to match them.
bool on_board(const MorvekManager& m, CellPoint cell) {
    return cell.row < m.row_count && cell.column < m.column_count && inside(m.screen_map, cell) &&
           inside(m.screen_symbol, cell);
}

}  // namespace

bool MorvekManager::of_can_select(CellPoint cell) const {
    return on_board(*this, cell) && at(screen_map, cell) == 1 && at(screen_symbol, cell) >= 0;
}

bool MorvekManager::of_time_is_up() const {
    return time_total >= 1 && time_left < 1;
}

LinkResult MorvekManager::of_link(CellPoint a, CellPoint b) {
    LinkResult result;
    if (a == b || !on_board(*this, a) || !of_can_select(b)) return result;
    result.symbol = at(screen_symbol, a);
    if (at(screen_symbol, b) != result.symbol) {
        il_combo = 0;
        result.outcome = LinkResult::Outcome::different_symbols;
        return result;
    }
    result.path = of_find_path(a, b);
    if (result.path.size() < 2) {
        result.path.clear();
        il_combo = 0;
        result.outcome = LinkResult::Outcome::no_path;
        return result;
    }
    result.outcome = LinkResult::Outcome::linked;
    il_combo += 1;
    result.combo = il_combo;
    result.points = il_combo * 5 + 5;
    const CellPoint cells[2] = {a, b};
    for (size_t i = 0; i < 2; ++i) {
        at(screen_symbol, cells[i]) = -1;
        of_add_score(result.points);
        result.at_best[i] = of_at_best();
    }
    result.cleared = is_passed();
    return result;
}

CountdownTick MorvekManager::of_tick_second() {
    if (time_total < 1) return CountdownTick::untimed;
    time_left = std::max<int64_t>(time_left - 1, 0);
    if (time_left == 0) return CountdownTick::time_up;
    return time_left == 10 ? CountdownTick::warning : CountdownTick::counting;
}

int64_t MorvekManager::of_time_bonus() {
    if (time_total < 1) return 0;
    const int64_t bonus = time_left * 2000 / time_total;
    if (bonus < 100) return 0;
    of_add_score(bonus);
    return bonus;
}

void MorvekManager::of_gift_time(int64_t seconds) {
    time_total += seconds;
    time_left += seconds;
}

void MorvekManager::of_continue_time(int64_t seconds) {
    time_left = std::min(time_total, time_left + seconds);
}

bool MorvekManager::of_claim_new_record() {
    if (is_new_record) return false;
    is_new_record = true;
    return true;
}

void MorvekManager::set_sound_on(bool on) {
    is_sound_on = on;
    PF::save_string("ib_sound", on ? "true" : "false");
}

void MorvekManager::set_music_on(bool on) {
    is_music_on = on;
    PF::save_string("ib_music", on ? "true" : "false");
}

void MorvekManager::dialog_opened() {
    if (dialog_count < 0) dialog_count = 0;
    ++dialog_count;
}

void MorvekManager::dialog_closed() {
    --dialog_count;
}

void MorvekManager::pause_dialog_opened() {
    ++pause_dialog_count;
}
