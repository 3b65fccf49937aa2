#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fake_services.h"
#include "storage/data_directory_lock.h"

namespace {

namespace fs = std::filesystem;
using State = DataDirectoryLock::State;

TEST(DataDirectoryLock, OneHolderPerDirectory) {
    FakeServices services;
    FakeServices other;
    {
        DataDirectoryLock first(services.dir);
        EXPECT_TRUE(first.held());
        EXPECT_EQ(DataDirectoryLock(services.dir + "/").state(), State::busy);
        EXPECT_TRUE(DataDirectoryLock(other.dir).held());
    }
    EXPECT_TRUE(DataDirectoryLock(services.dir).held());
}

// A data directory that is missing, a file or a link (to a directory, even) is not held.
TEST(DataDirectoryLock, DirectoryThatCannotBeOpenedItselfIsUnavailable) {
    FakeServices services;
    services.put("a_file", "kept");
    fs::create_directory(services.path("real"));
    fs::create_directory_symlink(services.path("real"), services.path("linked"));
    for (const std::string& dir : {std::string(), services.path("missing"),
                                   services.path("a_file"), services.path("linked"),
                                   services.path("linked") + "/"}) {
        const DataDirectoryLock lock(dir);
        EXPECT_EQ(lock.state(), State::unavailable) << dir;
        EXPECT_FALSE(lock.reason().empty()) << dir;
    }
    EXPECT_EQ(services.get("a_file"), "kept");
}

// The attack: whatever is done to names inside the directory, a second holder stays out.
TEST(DataDirectoryLock, NothingDoneInsideTheDirectoryLetsASecondHolderIn) {
    FakeServices services;
    const DataDirectoryLock first(services.dir);
    ASSERT_TRUE(first.held());
    fs::remove_all(services.path("morvek.lock"));
    services.put("morvek.lock", "new file");
    fs::create_symlink("/nowhere", services.path("dangling"));
    ASSERT_EQ(mkfifo(services.path("fifo").c_str(), 0600), 0);
    EXPECT_EQ(DataDirectoryLock(services.dir).state(), State::busy);
    EXPECT_EQ(DataDirectoryLock(services.dir + "/").state(), State::busy);
}

// The kernel drops the lock of a killed holder: no stale lock outlives it.
TEST(DataDirectoryLock, AnotherProcessHoldsItUntilItIsKilled) {
    FakeServices services;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        DataDirectoryLock lock(services.dir);
        const char byte = lock.held() ? 'y' : 'n';
        if (write(ready[1], &byte, 1) != 1) _exit(1);
        for (;;) pause();
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    EXPECT_EQ(byte, 'y');
    EXPECT_EQ(DataDirectoryLock(services.dir).state(), State::busy);
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_TRUE(DataDirectoryLock(services.dir).held());
    close(ready[0]);
    close(ready[1]);
}

// A save killed between creating and renaming its temporary file leaves it behind; the
// next holder of the directory clears such files and nothing else.
TEST(DataDirectoryLock, TakingItClearsTemporaryFilesOfKilledSaves) {
    FakeServices services;
    for (const char* name : {"llk_save_max_1.tmp.123.0", "ib_music.tmp.9.41"}) {
        services.put(name, "half");
    }
    fs::create_symlink(services.path("ib_music"), services.path("ib_sound.tmp.9.42"));
    fs::create_directory(services.path("dir.tmp.1.2"));
    const char* kept[] = {"llk_save_max_1", "x.tmp",    "x.tmp.1",
                          "x.tmp.1.2b",     ".tmp.1.2", "x.tmp..2"};
    for (const char* name : kept) services.put(name, "keep");
    DataDirectoryLock lock(services.dir);
    ASSERT_TRUE(lock.held());
    for (const char* name : kept) EXPECT_EQ(services.get(name), "keep") << name;
    EXPECT_TRUE(fs::is_directory(services.path("dir.tmp.1.2")));
    EXPECT_EQ(std::distance(fs::directory_iterator(services.dir), fs::directory_iterator()),
              std::size(kept) + 1);  // and the directory; no lock file is made
}

}  // namespace
