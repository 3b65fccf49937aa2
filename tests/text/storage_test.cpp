#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fake_services.h"
#include "text/pf.h"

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
    // A missing file and an empty one both read as "", so the file itself has to be looked for to
    // show that saving "" creates or keeps it.
    EXPECT_TRUE(services.has("ib_music"));
    EXPECT_EQ(PF::read_string("ib_music"), "");
    // Bytes are kept exactly: no line-end translation either way.
    PF::save_string("k", "a\r\nb\n\r");
    // Both "\r\n" and "\n\r" are in the text, so a conversion in either direction would change it.
    EXPECT_EQ(PF::read_string("k"), "a\r\nb\n\r");
}

TEST(PfStorage, WritesOnlyTheBytesBeforeANul) {
    FakeServices services;
    // The s suffix builds a std::string of five bytes with the NUL in the middle; a plain literal
    // would already end at "ab" and prove nothing.
    PF::save_string("k", "ab\0cd"s);
    EXPECT_EQ(services.get("k"), "ab");
}

TEST(PfStorage, DirectoryFormAddsOneSeparator) {
    FakeServices services;
    PF::save_string(services.dir, "map_postion", "x");
    EXPECT_EQ(services.get("map_postion"), "x");
    // The same directory, now with its slash already there: both spellings must lead to the same
    // file, so the second save is seen under the same name.
    PF::save_string(services.dir + "/", "map_postion", "y");
    EXPECT_EQ(services.get("map_postion"), "y");
    EXPECT_FALSE(std::filesystem::exists(services.dir + "//map_postion.tmp"));
}

TEST(PfStorage, KeysNeverLeaveTheDirectory) {
    FakeServices services;
    std::filesystem::create_directory(services.path("sub"));
    // Storage now points one level down, so that "../outside" would hit the file planted in the
    // parent directory if the key were simply appended to the path.
    services.writable = services.dir + "/sub/";
    services.put("outside", "kept");
    // The keys climb out, name a directory, are empty, hold a separator of either kind, or hold a
    // NUL, at which a C path call would cut the name down to "a". Such a save must write nothing,
    // and such a read must give "".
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
        // A fresh directory for each fault, so that the file count at the end of the round sees
        // nothing from the round before.
        FakeServices services;
        PF::save_string("llk_save_max_1", "120");
        set_write_fault(fault);
        PF::save_string("llk_save_max_1", "999");
        // The fault is lifted before the read, so the check is about what is on disk and not about
        // a read under a fault.
        set_write_fault(WriteFault::none);
        EXPECT_EQ(PF::read_string("llk_save_max_1"), "120") << static_cast<int>(fault);
        // No temporary file is left behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(services.dir),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

TEST(PfStorage, UnwritableDirectoryKeepsTheOldFile) {
    FakeServices services;
    PF::save_string("k", "old");
    // A directory whose parent is a regular file cannot be created into, even by root.
    services.put("plain", "file");
    PF::save_string(services.path("plain"), "k", "new");
    // The same unusable directory is tried twice: first passed to the save, then as the writable
    // directory of the services.
    services.writable = services.path("plain") + "/";
    PF::save_string("k", "new");
    EXPECT_EQ(PF::read_string("k"), "");
    // With writable empty, PF is back in services.dir, where "old" was saved at the start.
    services.writable.clear();
    EXPECT_EQ(PF::read_string("k"), "old");
    EXPECT_EQ(services.get("plain"), "file");
}

TEST(PfStorage, MusicNamesTurnIntoShippedFiles) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"music/combo0.ogg", "music/combo0.mp3"},
        {"a.ogg.ogg", "a.mp3.mp3"},
        {"music/click.mp3", "music/click.mp3"},
        {"", ""},
        {"x.OGG", "x.OGG"},
    };
    // The binding copies each pair, which is what lets trans_music_name change name in place
    // although the table is const. Every ".ogg" is replaced, as "a.ogg.ogg" shows, and upper case
    // is left alone.
    for (auto [name, expected] : cases) {
        PF::trans_music_name(name);
        EXPECT_EQ(name, expected);
    }
}

}  // namespace
