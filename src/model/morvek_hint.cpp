#include "model/board_cells.h"
#include "model/hint_search.h"
#include "model/morvek_manager.h"

std::vector<CellPoint> MorvekManager::of_find_next() const {
    // Kept between calls so that a search allocates nothing but its result.
    thread_local HintSearch search;
    return search.find_next(BoardCells(*this));
}

std::vector<CellPoint> MorvekManager::of_find_next_near(int32_t row, int32_t column,
                                                        bool& enclosed) const {
    return HintSearch::find_near(BoardCells(*this), row, column, enclosed);
}
