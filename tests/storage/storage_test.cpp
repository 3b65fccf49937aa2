#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "fake_services.h"
#include "text/pf.h"
#include "storage/storage_fault.h"

using namespace std::string_literals;

namespace {

TEST(PfStorage, MissingFileReadsEmptyAndSaveReplacesIt) {
    FakeServices services;
    EXPECT_EQ(PF::read_string("ib_music"), "");
    PF::save_string("ib_music", "false");
    EXPECT_EQ(PF::read_string("ib_music"), "false");
    PF::save_string("ib_music", "true");
    EXPECT_EQ(services.get("ib_music"), "true");
    PF::save_string("ib_music", "");
    EXPECT_TRUE(services.has("ib_music"));
    EXPECT_EQ(PF::read_string("ib_music"), "");
    // Bytes are kept exactly: no line-end translation either way.
    PF::save_string("k", "a\r\nb\n\r");
    EXPECT_EQ(PF::read_string("k"), "a\r\nb\n\r");
}

TEST(PfStorage, WritesOnlyTheBytesBeforeANul) {
    FakeServices services;
    PF::save_string("k", "ab\0cd"s);
    EXPECT_EQ(services.get("k"), "ab");
}

TEST(PfStorage, DirectoryFormAddsOneSeparator) {
    FakeServices services;
    PF::save_string(services.dir, "map_postion", "x");
    EXPECT_EQ(services.get("map_postion"), "x");
    PF::save_string(services.dir + "/", "map_postion", "y");
    EXPECT_EQ(services.get("map_postion"), "y");
    EXPECT_FALSE(std::filesystem::exists(services.dir + "//map_postion.tmp"));
}

TEST(PfStorage, KeysNeverLeaveTheDirectory) {
    FakeServices services;
    std::filesystem::create_directory(services.path("sub"));
    services.writable = services.dir + "/sub/";
    services.put("outside", "kept");
    for (const std::string& key :
         std::vector<std::string>{"../outside", "..", ".", "", "a/b", "a\\b", "a\0b"s}) {
        PF::save_string(key, "changed");
        EXPECT_EQ(PF::read_string(key), "") << key;
    }
    EXPECT_EQ(services.get("outside"), "kept");
    EXPECT_TRUE(std::filesystem::is_empty(services.path("sub")));
}

TEST(PfStorage, FailedWriteKeepsTheOldFile) {
    for (WriteFault fault :
         {WriteFault::open, WriteFault::write, WriteFault::flush, WriteFault::rename}) {
        FakeServices services;
        PF::save_string("llk_save_max_1", "120");
        set_write_fault(fault);
        PF::save_string("llk_save_max_1", "999");
        set_write_fault(WriteFault::none);
        EXPECT_EQ(PF::read_string("llk_save_max_1"), "120") << static_cast<int>(fault);
        // No temporary file is left behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(services.dir),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

// A stretch of failing saves is one warning naming the directory; a save that works ends it.
TEST(PfStorage, FailingSavesWarnOncePerStretch) {
    FakeServices services;
    PF::save_string("ib_music", "true");
    set_write_fault(WriteFault::write);
    for (const char* key : {"ib_music", "ib_sound", "llk_save_max_1"}) PF::save_string(key, "1");
    ASSERT_EQ(services.warnings.size(), 1u);
    EXPECT_NE(services.warnings[0].find(services.dir + "/"), std::string::npos)
        << services.warnings[0];
    set_write_fault(WriteFault::none);
    PF::save_string("ib_music", "false");
    set_write_fault(WriteFault::rename);
    PF::save_string("ib_music", "true");
    EXPECT_EQ(services.warnings.size(), 2u);
    EXPECT_EQ(PF::read_string("ib_music"), "false");
}

// A slot that is a directory fails at every level start while the other slot saves: one
// warning, not one a level, until that slot saves again.
TEST(PfStorage, SlotThatIsADirectoryWarnsOnce) {
    FakeServices services;
    std::filesystem::create_directory(services.path("llk_save_continue_3_continue"));
    for (int level = 0; level < 20; ++level) {
        PF::save_string("llk_save_continue_3_continue", "level");
        PF::save_string("llk_save_continue_3_begin", "level");
        PF::save_string("llk_save_max_3", "1");
    }
    EXPECT_EQ(services.warnings.size(), 1u);
    EXPECT_EQ(services.get("llk_save_continue_3_begin"), "level");
    std::filesystem::remove(services.path("llk_save_continue_3_continue"));
    PF::save_string("llk_save_continue_3_continue", "saved");
    EXPECT_EQ(services.get("llk_save_continue_3_continue"), "saved");
    // A new stretch, a new warning.
    set_write_fault(WriteFault::write);
    PF::save_string("llk_save_continue_3_continue", "cut");
    EXPECT_EQ(services.warnings.size(), 2u);
}

// Another writer's temporary file, or a link planted where one was once made, is neither
// used nor followed: the save makes a file of its own.
TEST(PfStorage, TemporaryFilesAreOwnAndNeverFollowALink) {
    namespace fs = std::filesystem;
    FakeServices services;
    services.put("outside", "kept");
    fs::create_directory(services.path("sub"));
    services.writable = services.dir + "/sub/";
    fs::create_symlink(services.path("outside"), services.path("sub/k.tmp"));
    std::ofstream(services.path("sub/m.tmp"), std::ios::binary) << "another writer's half";

    PF::save_string("k", "new k");
    PF::save_string("m", "new m");
    EXPECT_EQ(services.get("outside"), "kept");
    EXPECT_EQ(services.get("sub/m.tmp"), "another writer's half");
    EXPECT_TRUE(fs::is_symlink(services.path("sub/k.tmp")));
    for (const char* key : {"k", "m"}) {
        EXPECT_FALSE(fs::is_symlink(services.path(std::string("sub/") + key))) << key;
        EXPECT_EQ(PF::read_string(key), std::string("new ") + key);
    }
    // Nothing else is left beside them.
    EXPECT_EQ(std::distance(fs::directory_iterator(services.path("sub")), fs::directory_iterator()),
              4);
}

// Two processes saving one slot at once: every read sees one whole document.
TEST(PfStorage, TwoWritersNeverTearADocument) {
    FakeServices services;
    const std::string docs[] = {std::string(40000, 'a') + "end", std::string(30000, 'b') + "end"};
    PF::save_string("llk_save_max_1", docs[0]);
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            for (int i = 0; i < 60; ++i) PF::save_string("llk_save_max_1", docs[w]);
            _exit(0);
        }
    }
    int torn = 0;
    int reads = 0;
    for (int running = 2; running > 0;) {
        const std::string text = PF::read_string("llk_save_max_1");
        ++reads;
        if (text != docs[0] && text != docs[1]) ++torn;
        running = 0;
        for (pid_t writer : writers) running += waitpid(writer, nullptr, WNOHANG) == 0 ? 1 : 0;
    }
    EXPECT_EQ(torn, 0) << reads << " reads";
    const std::string last = PF::read_string("llk_save_max_1");
    EXPECT_TRUE(last == docs[0] || last == docs[1]);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(services.dir),
                            std::filesystem::directory_iterator()),
              1);
}

// The new name must reach the disk too, not only the new bytes.
TEST(PfStorage, SaveSyncsTheDirectoryOfTheFile) {
    FakeServices services;
    std::filesystem::create_directory(services.path("sub"));
    PF::save_string(services.path("sub"), "map_postion", "x");
    EXPECT_EQ(last_synced_directory(), services.path("sub"));
    PF::save_string("ib_sound", "false");
    EXPECT_EQ(last_synced_directory(), services.dir);
}

TEST(PfStorage, UnwritableDirectoryKeepsTheOldFile) {
    FakeServices services;
    PF::save_string("k", "old");
    // A directory whose parent is a regular file cannot be created into, even by root.
    services.put("plain", "file");
    PF::save_string(services.path("plain"), "k", "new");
    services.writable = services.path("plain") + "/";
    PF::save_string("k", "new");
    EXPECT_EQ(PF::read_string("k"), "");
    services.writable.clear();
    EXPECT_EQ(PF::read_string("k"), "old");
    EXPECT_EQ(services.get("plain"), "file");
}

// Anything but a regular file within the limit is no document: no exception, no wait for
// a writer, no endless read.
TEST(PfStorage, OnlyRegularFilesWithinTheLimitAreRead) {
    namespace fs = std::filesystem;
    FakeServices services;
    fs::create_directory(services.path("llk_save_max_1"));
    fs::create_symlink("/dev/zero", services.path("llk_save_max_2"));
    services.put("big", "");
    services.put("limit", "");
    fs::resize_file(services.path("big"), AppServices::kMaxFileBytes + 1);
    fs::resize_file(services.path("limit"), AppServices::kMaxFileBytes);
    for (const char* key : {"llk_save_max_1", "llk_save_max_2", "big"}) {
        std::string out = "untouched";
        EXPECT_FALSE(AppServices::read_disk_file(services.path(key), out)) << key;
        EXPECT_EQ(PF::read_string(key), "") << key;
    }
    EXPECT_EQ(PF::read_string("limit").size(), AppServices::kMaxFileBytes);

    // A FIFO: a writer stands by so that a reader that opens it is not stuck for ever.
    ASSERT_EQ(mkfifo(services.path("ib_music").c_str(), 0600), 0);
    std::thread writer([&services] {
        const int fd = open(services.path("ib_music").c_str(), O_WRONLY);
        if (fd < 0) return;
        if (write(fd, "false", 5) != 5) ADD_FAILURE() << "FIFO write";
        close(fd);
    });
    const std::string read = PF::read_string("ib_music");
    const int release = open(services.path("ib_music").c_str(), O_RDONLY | O_NONBLOCK);
    writer.join();
    close(release);
    EXPECT_EQ(read, "");
}

TEST(PfStorage, MusicNamesTurnIntoShippedFiles) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"music/combo0.ogg", "music/combo0.mp3"},
        {"a.ogg.ogg", "a.mp3.mp3"},
        {"music/click.mp3", "music/click.mp3"},
        {"", ""},
        {"x.OGG", "x.OGG"},
    };
    for (auto [name, expected] : cases) {
        PF::trans_music_name(name);
        EXPECT_EQ(name, expected);
    }
}

}  // namespace
