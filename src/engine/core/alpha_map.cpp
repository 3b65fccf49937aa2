#include "engine/core/alpha_map.h"

#include <algorithm>
#include <bit>

namespace engine {

AlphaMap AlphaMap::all_opaque(int width, int height) {
    AlphaMap map;
    if (width <= 0 || height <= 0) return map;
    map.width_ = width;
    map.height_ = height;
    map.whole_ = PictureAlpha::opaque;
    return map;
}

AlphaMap AlphaMap::of_rgba(const std::uint8_t* rgba, int width, int height, int pitch) {
    AlphaMap map;
    if (!rgba || width <= 0 || height <= 0 || pitch < width * 4) return map;
    map.width_ = width;
    map.height_ = height;
    const int bw = (width + kBlock - 1) / kBlock;
    const int bh = (height + kBlock - 1) / kBlock;
    map.words_per_row_ = (bw + 63) / 64;
    const std::size_t words = static_cast<std::size_t>(map.words_per_row_) * bh;
    map.opaque_.assign(words, 0);
    map.clear_.assign(words, 0);
    // Per block of the current block row: the AND and the OR of its pixels' alphas.
    std::vector<std::uint8_t> all(bw), any(bw);
    bool every_opaque = true;
    bool every_clear = true;
    for (int by = 0; by < bh; ++by) {
        std::fill(all.begin(), all.end(), 255);
        std::fill(any.begin(), any.end(), 0);
        const int y_end = std::min(height, (by + 1) * kBlock);
        for (int y = by * kBlock; y < y_end; ++y) {
            const std::uint8_t* row = rgba + static_cast<std::size_t>(y) * pitch + 3;
            for (int x = 0; x < width; ++x) {
                const std::uint8_t a = row[x * 4];
                all[x / kBlock] &= a;
                any[x / kBlock] |= a;
            }
        }
        std::uint64_t* opaque_row = &map.opaque_[static_cast<std::size_t>(by) * map.words_per_row_];
        std::uint64_t* clear_row = &map.clear_[static_cast<std::size_t>(by) * map.words_per_row_];
        for (int bx = 0; bx < bw; ++bx) {
            const std::uint64_t bit = std::uint64_t{1} << (bx % 64);
            if (all[bx] == 255)
                opaque_row[bx / 64] |= bit;
            else
                every_opaque = false;
            if (any[bx] == 0)
                clear_row[bx / 64] |= bit;
            else
                every_clear = false;
        }
    }
    if (every_opaque || every_clear) {
        map.whole_ = every_opaque ? PictureAlpha::opaque : PictureAlpha::clear;
        map.words_per_row_ = 0;
        map.opaque_ = {};
        map.clear_ = {};
    }
    return map;
}

namespace {

// The bits of word w of a row that fall in the blocks bx0..bx1.
std::uint64_t word_mask(int w, int bx0, int bx1) {
    const int lo = w == bx0 / 64 ? bx0 % 64 : 0;
    const int hi = w == bx1 / 64 ? bx1 % 64 : 63;
    return (hi == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (hi + 1)) - 1) &
           ~((std::uint64_t{1} << lo) - 1);
}

}  // namespace

bool AlphaMap::all_set(const std::vector<std::uint64_t>& plane, int bx0, int by0, int bx1,
                       int by1) const {
    for (int by = by0; by <= by1; ++by) {
        const std::uint64_t* row = &plane[static_cast<std::size_t>(by) * words_per_row_];
        for (int w = bx0 / 64; w <= bx1 / 64; ++w) {
            const std::uint64_t mask = word_mask(w, bx0, bx1);
            if ((row[w] & mask) != mask) return false;
        }
    }
    return true;
}

PictureAlpha AlphaMap::in_rect(int x0, int y0, int x1, int y1) const {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    if (x1 <= x0 || y1 <= y0) return PictureAlpha::mixed;
    if (opaque_.empty()) return whole_;
    const int bx0 = x0 / kBlock, by0 = y0 / kBlock;
    const int bx1 = (x1 - 1) / kBlock, by1 = (y1 - 1) / kBlock;
    if (all_set(opaque_, bx0, by0, bx1, by1)) return PictureAlpha::opaque;
    if (all_set(clear_, bx0, by0, bx1, by1)) return PictureAlpha::clear;
    return PictureAlpha::mixed;
}

AlphaMap::Box AlphaMap::non_clear_box(int x0, int y0, int x1, int y1) const {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    if (x1 <= x0 || y1 <= y0) return {};
    if (clear_.empty()) {
        if (whole_ == PictureAlpha::clear) return {};
        return {x0, y0, x1, y1};
    }
    const int bx0 = x0 / kBlock, by0 = y0 / kBlock;
    const int bx1 = (x1 - 1) / kBlock, by1 = (y1 - 1) / kBlock;
    int lo_x = bx1 + 1, hi_x = bx0 - 1, lo_y = by1 + 1, hi_y = by0 - 1;
    for (int by = by0; by <= by1; ++by) {
        const std::uint64_t* row = &clear_[static_cast<std::size_t>(by) * words_per_row_];
        for (int w = bx0 / 64; w <= bx1 / 64; ++w) {
            const std::uint64_t mask = word_mask(w, bx0, bx1);
            const std::uint64_t marked = ~row[w] & mask;  // blocks that are not all clear
            if (!marked) continue;
            lo_x = std::min(lo_x, w * 64 + std::countr_zero(marked));
            hi_x = std::max(hi_x, w * 64 + 63 - std::countl_zero(marked));
            lo_y = std::min(lo_y, by);
            hi_y = std::max(hi_y, by);
        }
    }
    if (hi_x < lo_x) return {};
    return {std::max(x0, lo_x * kBlock), std::max(y0, lo_y * kBlock),
            std::min(x1, (hi_x + 1) * kBlock), std::min(y1, (hi_y + 1) * kBlock)};
}

}  // namespace engine
