// The per-user directory: the XDG rules, and a private fallback that another user cannot
// plant, hold or redirect.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/sdl/user_directory.h"

namespace {

namespace fs = std::filesystem;
using engine::sdl::find_user_directory;
using engine::sdl::UserDirectoryEnvironment;

class UserDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "morvek-userdir-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        tmp = root + "/tmp";
        fs::create_directory(tmp);
        own = tmp + "/morvek-" + std::to_string(geteuid());
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(root + "/readonly", fs::perms::owner_all, ec);
        fs::remove_all(root, ec);
    }
    mode_t mode_of(const std::string& path) const {
        struct stat info {};
        return lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    }

    std::string root, tmp, own;
};

TEST_F(UserDirectoryTest, XdgRulesPickTheDataHome) {
    const std::string home = root + "/home";
    const std::string xdg = root + "/xdg";
    const struct {
        const char* name;
        const char* xdg_data_home;
        std::string expected;
    } cases[] = {
        {"absolute XDG_DATA_HOME", xdg.c_str(), xdg + "/org/app"},
        {"relative XDG_DATA_HOME is ignored", "relative/share", home + "/.local/share/org/app"},
        {"empty XDG_DATA_HOME is ignored", "", home + "/.local/share/org/app"},
        {"unset XDG_DATA_HOME", nullptr, home + "/.local/share/org/app"},
    };
    for (const auto& c : cases) {
        const auto found =
            find_user_directory("org", "app", {c.xdg_data_home, home.c_str(), tmp.c_str()});
        EXPECT_EQ(found.path, c.expected) << c.name;
        EXPECT_EQ(found.warning, "") << c.name;
        EXPECT_TRUE(fs::is_directory(c.expected)) << c.name;
    }
    EXPECT_FALSE(fs::exists("relative"));
}

// No home to be had (unset, empty, relative, read-only): a private folder, made 0700.
TEST_F(UserDirectoryTest, WithoutAHomeAPrivateFolderIsMade) {
    const std::string readonly = root + "/readonly";
    fs::create_directory(readonly);
    fs::permissions(readonly, fs::perms::owner_read | fs::perms::owner_exec);
    const bool root_user = geteuid() == 0;  // root writes into a read-only folder anyway
    const char* homes[] = {nullptr, "", "home", root_user ? nullptr : readonly.c_str()};
    for (const char* home : homes) {
        const auto found = find_user_directory("org", "app", {nullptr, home, tmp.c_str()});
        EXPECT_EQ(found.path, tmp + "/app-" + std::to_string(geteuid())) << (home ? home : "unset");
        EXPECT_NE(found.warning.find("saving in"), std::string::npos) << found.warning;
        EXPECT_EQ(mode_of(found.path), 0700u);
    }
}

// The attack: another user (or anyone) makes the fallback name first in the shared folder.
TEST_F(UserDirectoryTest, PlantedFallbackIsRefusedAndNothingIsSaved) {
    const std::string elsewhere = root + "/elsewhere";
    fs::create_directory(elsewhere);
    std::ofstream(elsewhere + "/llk_save_max_1") << "999999999";
    const std::string fallback = tmp + "/app-" + std::to_string(geteuid());
    const struct {
        const char* name;
        std::function<bool()> plant;
    } cases[] = {
        {"a link to another folder",
         [&] { return symlink(elsewhere.c_str(), fallback.c_str()) == 0; }},
        {"a dangling link", [&] { return symlink("/nowhere", fallback.c_str()) == 0; }},
        {"a folder open to others",
         [&] { return mkdir(fallback.c_str(), 0777) == 0 && chmod(fallback.c_str(), 0777) == 0; }},
        {"a file", [&] { return std::ofstream(fallback).good(); }},
        {"another user's folder",
         [&] {
             return geteuid() == 0 && mkdir(fallback.c_str(), 0700) == 0 &&
                    chown(fallback.c_str(), 65534, 65534) == 0;
         }},
    };
    for (const auto& c : cases) {
        fs::remove_all(fallback);
        if (!c.plant()) continue;  // "another user" needs root to make
        const auto found = find_user_directory("org", "app", {nullptr, nullptr, tmp.c_str()});
        EXPECT_EQ(found.path, "") << c.name;
        EXPECT_NE(found.warning.find("playing without saving"), std::string::npos) << c.name;
    }
    EXPECT_EQ(fs::directory_iterator(elsewhere)->path().filename(), "llk_save_max_1");
}

}  // namespace
