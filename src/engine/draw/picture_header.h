#pragma once
// What a picture file says of itself before it is decoded: its kind and size. A picture is
// judged on this first, so a small file that declares a huge image costs nothing.

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

struct PictureLimits {
    std::size_t max_bytes = 32u << 20;  // the file
    // Pixels a header may declare: the largest texture the game ships (its UI atlas, 3.9
    // million) with room to spare; a test holds every shipped picture to it.
    std::int64_t max_pixels = std::int64_t{1} << 22;
};

struct PictureHeader {
    int width = 0;
    int height = 0;
};

// The size a PNG, JPEG or BMP file declares; false when the bytes are none of these or are
// cut before it.
bool read_picture_header(const std::uint8_t* bytes, std::size_t size, PictureHeader& out);

// Empty when the bytes may be decoded: a PNG, JPEG or BMP whose declared size is within limits;
// else why not, for a log line.
std::string picture_header_fault(const std::uint8_t* bytes, std::size_t size,
                                 const PictureLimits& limits = {});

}  // namespace engine
