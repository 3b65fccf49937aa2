// Picture files reach the decoder only through the engine's file reader and after their
// header is judged: a FIFO, a device or a picture declaring a gigapixel is refused at once.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/draw/picture_header.h"
#include "engine/draw/texture_cache.h"
#include "engine_fixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string png_header(std::uint32_t width, std::uint32_t height) {
    std::string b = "\x89PNG\r\n\x1a\n";
    b += std::string("\0\0\0\x0dIHDR", 8);
    for (std::uint32_t v : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<char>(v >> shift));
    }
    b += std::string("\x08\x06\0\0\0", 5);  // 8-bit RGBA; the rest of the file is left out
    return b;
}

class PictureFile : public testing::EngineTest {
protected:
    testing::TempDir dir;
};

// The attack: a FIFO in place of a picture. SDL's own open waited for a writer for ever; the
// load runs in a child so that a hang fails the test instead of stopping it.
TEST_F(PictureFile, FifoInPlaceOfAPictureIsRefusedAtOnce) {
    warnings_expected = true;
    const std::string fifo = dir.path() + "picture.png";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(TextureCache::instance().add_image(fifo) == nullptr ? 0 : 1);
    int status = 0;
    for (int i = 0; i < 200 && waitpid(child, &status, WNOHANG) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (waitpid(child, &status, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "loading a FIFO as a picture hung";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// The attack: a few bytes that declare 30000 x 30000 pixels (3.6 GB once decoded).
TEST_F(PictureFile, HugeDeclaredSizeIsRefusedBeforeDecoding) {
    warnings_expected = true;
    const std::size_t before = log.warnings().size();
    const std::string file = dir.path() + "huge.png";
    std::ofstream(file, std::ios::binary) << png_header(30000, 30000) << std::string(4096, 'x');
    EXPECT_EQ(TextureCache::instance().add_image(file), nullptr);
    EXPECT_TRUE(log.contains("declares 30000x30000 pixels"));
    EXPECT_EQ(TextureCache::instance().add_image(file), nullptr);
    EXPECT_EQ(log.warnings().size(), before + 1);  // refused once, remembered
}

TEST(PictureHeader, SizesAndRefusals) {
    const struct {
        std::string bytes;
        bool ok;
        int width, height;
    } cases[] = {
        {png_header(2012, 1928), true, 2012, 1928},
        {png_header(2012, 1928).substr(0, 20), false, 0, 0},  // cut in the header
        {"GIF89a\x10\0\x10\0", false, 0, 0},                    // not a kind the game ships
        // JPEG: SOI, an APP0 of 4 bytes, then SOF0 with height 1000 and width 540.
        {std::string("\xff\xd8\xff\xe0\0\x04\0\0\xff\xc0\0\x11\x08\x03\xe8\x02\x1c\x03", 18),
         true, 540, 1000},
        {std::string("\xff\xd8\xff\xe0\0\x40", 6), false, 0, 0},  // segment past the end
    };
    for (const auto& c : cases) {
        PictureHeader h;
        const auto* b = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
        EXPECT_EQ(read_picture_header(b, c.bytes.size(), h), c.ok) << c.bytes.size();
        if (c.ok) {
            EXPECT_EQ(std::make_pair(h.width, h.height), std::make_pair(c.width, c.height));
        }
    }
    const std::string over = png_header(2049, 2048);
    EXPECT_NE(picture_header_fault(reinterpret_cast<const std::uint8_t*>(over.data()),
                                   over.size()),
              "");
}

// Every picture the game ships is within the limit, so the limit refuses only what is not
// ours.
TEST(PictureHeader, EveryShippedPictureIsWithinTheLimit) {
    int seen = 0;
    for (const auto& e : fs::recursive_directory_iterator(MORVEK_SOURCE_DIR "/resources")) {
        const std::string ext = e.path().extension().string();
        if (ext != ".png" && ext != ".jpg") continue;
        std::ifstream in(e.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(picture_header_fault(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                       bytes.size()),
                  "")
            << e.path();
        ++seen;
    }
    EXPECT_GT(seen, 10);
}

}  // namespace
}  // namespace engine
