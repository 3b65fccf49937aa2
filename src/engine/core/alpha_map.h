#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// What a region of a picture holds: pixels of every alpha, only opaque ones (it hides what
// is under it, so it needs no blending) or only fully transparent ones (it draws nothing).
enum class PictureAlpha : std::uint8_t { mixed, opaque, clear };

// A coarse record of where a texture is opaque or fully transparent, made once when the
// picture is decoded: two bits per block of kBlock x kBlock pixels. A block counts as
// opaque or clear only when all of its pixels are, so answers err towards "mixed".
class AlphaMap {
public:
    static constexpr int kBlock = 2;

    // Unknown content: every region is mixed (always safe).
    AlphaMap() = default;
    // A picture without an alpha channel.
    static AlphaMap all_opaque(int width, int height);
    // Alpha of pixel (x, y) at rgba[y * pitch + x * 4 + 3].
    static AlphaMap of_rgba(const std::uint8_t* rgba, int width, int height, int pitch);

    // The region of pixels [x0, x1) x [y0, y1), clamped to the picture; an empty region
    // or one outside the picture is mixed.
    PictureAlpha in_rect(int x0, int y0, int x1, int y1) const;

    // Pixels [x0, x1) x [y0, y1) of the picture.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };

    // The smallest box holding every pixel of the region that may not be clear (whole
    // blocks, so it errs towards larger), clamped to the picture; empty when all are clear.
    // Unknown content gives the whole region.
    Box non_clear_box(int x0, int y0, int x1, int y1) const;

private:
    bool all_set(const std::vector<std::uint64_t>& plane, int bx0, int by0, int bx1, int by1) const;

    int width_ = 0;
    int height_ = 0;
    PictureAlpha whole_ = PictureAlpha::mixed;  // when the planes are empty
    int words_per_row_ = 0;
    std::vector<std::uint64_t> opaque_;  // one bit per block, rows of words_per_row_
    std::vector<std::uint64_t> clear_;
};

}  // namespace engine
