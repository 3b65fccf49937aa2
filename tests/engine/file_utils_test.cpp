// Resource names, whole-file reads, the writable directory and the log hook.
#include <fstream>

#include "engine/services/file_utils.h"
#include "engine_fixture.h"

namespace engine::testing {
namespace {

using Files = EngineTest;  // the backend's reset clears what a test sets

TEST_F(Files, WritablePathEndsWithASeparator) {
    const std::string dir = FileUtils::instance().writable_path();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    // A path set without a trailing separator gets one, so callers can append a file name
    // directly.
    FileUtils::instance().set_writable_path("/tmp/explicit");
    EXPECT_EQ(FileUtils::instance().writable_path(), "/tmp/explicit/");
}

// Relative names are joined to the root, absolute ones pass unchanged, and an empty name stays
// empty instead of becoming the root directory.
TEST_F(Files, NamesResolveAgainstTheResourceRoot) {
    FileUtils& files = FileUtils::instance();
    files.set_resource_root("/data/res");
    EXPECT_EQ(files.full_path("tex/a.png"), "/data/res/tex/a.png");
    EXPECT_EQ(files.full_path("/abs/b.png"), "/abs/b.png");
    EXPECT_EQ(files.full_path(""), "");
}

TEST_F(Files, ReadWholeFileAndMissingFiles) {
    FileUtils& files = FileUtils::instance();
    files.set_resource_root(backend.writable_dir());
    std::ofstream(backend.writable_dir() + "hello.txt") << "hi\0there";
    EXPECT_TRUE(files.exists("hello.txt"));
    EXPECT_EQ(files.read_text("hello.txt"), "hi");

    warnings_expected = true;
    EXPECT_FALSE(files.exists("absent.txt"));
    EXPECT_TRUE(files.read_bytes("absent.txt").empty());
    EXPECT_TRUE(files.read_bytes("hello.txt", 1).empty());  // above the limit
    EXPECT_EQ(log.warnings().size(), 2u);
    EXPECT_TRUE(files.read_bytes("").empty());
}

TEST_F(Files, LogCaptureSeesTagAndLevel) {
    {
        // The inner capture lives in its own block, so it is gone again before the outer one is
        // examined.
        LogCapture inner;
        log_debug("main", "entry");
        ASSERT_EQ(inner.lines().size(), 1u);
        EXPECT_EQ(inner.lines()[0].tag, "main");
        EXPECT_EQ(inner.lines()[0].level, LogLevel::debug);
        EXPECT_TRUE(inner.warnings().empty());
    }
    EXPECT_TRUE(log.contains("entry"));  // passed on to the outer capture
}

}  // namespace
}  // namespace engine::testing
