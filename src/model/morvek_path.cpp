#include "model/board_cells.h"
#include "model/morvek_manager.h"
#include "model/path_search.h"

std::vector<CellPoint> MorvekManager::of_find_path(CellPoint a, CellPoint b) const {
    // Kept between calls so that a search allocates nothing but its result.
    thread_local PathSearch search;
    return search.find(BoardCells(*this), a, b);
}
