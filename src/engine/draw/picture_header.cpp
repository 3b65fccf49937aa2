#include "engine/draw/picture_header.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

int big_endian(const std::uint8_t* p, int count) {
    std::uint32_t v = 0;
    for (int i = 0; i < count; ++i) v = (v << 8) | p[i];
    // Sizes above 2^31 are nonsense; they read as the largest int so that limits refuse them.
    return v > 0x7fffffffu ? 0x7fffffff : static_cast<int>(v);
}

bool read_png(const std::uint8_t* b, std::size_t size, PictureHeader& out) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 24 || std::memcmp(b, kSignature, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0) {
        return false;
    }
    out = {big_endian(b + 16, 4), big_endian(b + 20, 4)};
    return true;
}

// The frame header (SOF0 to SOF15, but not DHT, JPG or DAC) gives the size.
bool read_jpeg(const std::uint8_t* b, std::size_t size, PictureHeader& out) {
    if (size < 4 || b[0] != 0xff || b[1] != 0xd8) return false;
    std::size_t at = 2;
    while (at + 4 <= size) {
        if (b[at] != 0xff) return false;
        const std::uint8_t marker = b[at + 1];
        if (marker == 0xff) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) {  // no length
            at += 2;
            continue;
        }
        const std::size_t length = static_cast<std::size_t>(big_endian(b + at + 2, 2));
        if (length < 2) return false;
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 &&
                           marker != 0xc8 && marker != 0xcc;
        if (frame) {
            if (at + 9 > size) return false;
            out = {big_endian(b + at + 7, 2), big_endian(b + at + 5, 2)};
            return true;
        }
        at += 2 + length;
    }
    return false;
}

int little_endian32(const std::uint8_t* p) {
    const std::uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
    const auto i = static_cast<std::int64_t>(static_cast<std::int32_t>(v));
    // Rows stored top down give a negative height; sizes are what matters here.
    return static_cast<int>(std::min<std::int64_t>(i < 0 ? -i : i, 0x7fffffff));
}

// BITMAPINFOHEADER and later: width and height at 18 and 22.
bool read_bmp(const std::uint8_t* b, std::size_t size, PictureHeader& out) {
    if (size < 26 || b[0] != 'B' || b[1] != 'M') return false;
    out = {little_endian32(b + 18), little_endian32(b + 22)};
    return true;
}

}  // namespace

bool read_picture_header(const std::uint8_t* bytes, std::size_t size, PictureHeader& out) {
    if (!bytes) return false;
    return read_png(bytes, size, out) || read_jpeg(bytes, size, out) ||
           read_bmp(bytes, size, out);
}

std::string picture_header_fault(const std::uint8_t* bytes, std::size_t size,
                                 const PictureLimits& limits) {
    PictureHeader header;
    if (!read_picture_header(bytes, size, header)) return "not a PNG, JPEG or BMP picture";
    const std::int64_t pixels = std::int64_t{header.width} * header.height;
    if (header.width <= 0 || header.height <= 0) return "a picture without pixels";
    if (pixels > limits.max_pixels) {
        return "declares " + std::to_string(header.width) + "x" + std::to_string(header.height) +
               " pixels, above the limit of " + std::to_string(limits.max_pixels);
    }
    return {};
}

}  // namespace engine
