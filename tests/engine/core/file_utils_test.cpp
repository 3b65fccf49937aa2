// Resource names, whole-file reads, the writable directory and the log hook.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "engine/core/file_utils.h"
#include "engine/core/resource_names.h"
#include "engine_fixture.h"

namespace engine::testing {
namespace {

using Files = EngineTest;  // the backend's reset clears what a test sets

TEST_F(Files, WritablePathEndsWithASeparator) {
    const std::string dir = FileUtils::instance().writable_path();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    FileUtils::instance().set_writable_path("/tmp/explicit");
    EXPECT_EQ(FileUtils::instance().writable_path(), "/tmp/explicit/");
}

TEST_F(Files, NamesResolveAgainstTheResourceRoot) {
    FileUtils& files = FileUtils::instance();
    files.set_resource_root("/data/res");
    EXPECT_EQ(files.full_path("tex/a.png"), "/data/res/tex/a.png");
    EXPECT_EQ(files.full_path("/abs/b.png"), "/abs/b.png");
    EXPECT_EQ(files.full_path(""), "");
}

TEST_F(Files, ReadWholeFileAndMissingFiles) {
    FileUtils& files = FileUtils::instance();
    files.set_resource_root(backend.writable_directory());
    std::ofstream(backend.writable_directory() + "hello.txt") << "hi\0there";
    EXPECT_TRUE(files.exists("hello.txt"));
    EXPECT_EQ(files.read_text("hello.txt"), "hi");

    warnings_expected = true;
    EXPECT_FALSE(files.exists("absent.txt"));
    EXPECT_TRUE(files.read_bytes("absent.txt").empty());
    EXPECT_TRUE(files.read_bytes("hello.txt", 1).empty());  // above the limit
    EXPECT_EQ(log.warnings().size(), 2u);
    EXPECT_TRUE(files.read_bytes("").empty());
}

// Only a regular file within the limit is read: a directory or FIFO in a resource's place, or
// a device, gives nothing at once instead of an exception, a hang or an endless read.
TEST_F(Files, OnlyRegularFilesWithinTheLimitAreRead) {
    const std::string dir = backend.writable_directory();
    std::filesystem::create_directory(dir + "folder");
    ASSERT_EQ(mkfifo((dir + "pipe").c_str(), 0600), 0);
    std::ofstream(dir + "four") << "four";
    const std::pair<std::string, FileReadError> cases[] = {
        {dir + "four", FileReadError::none},
        {dir + "folder", FileReadError::missing},
        {dir + "pipe", FileReadError::missing},
        {"/dev/zero", FileReadError::missing},
        {dir + "absent", FileReadError::missing},
        {"", FileReadError::missing},
    };
    for (const auto& [name, expected] : cases) {
        std::string out = "old";
        EXPECT_EQ(FileUtils::instance().read_file(name, 4, out), expected) << name;
        EXPECT_EQ(out, expected == FileReadError::none ? "four" : "old") << name;
    }
    std::string out;
    EXPECT_EQ(FileUtils::instance().read_file(dir + "four", 3, out), FileReadError::too_large);
}

TEST(ResourceNames, OnlyRelativeNamesWithoutAStepUpAreContained) {
    const std::pair<std::string, bool> cases[] = {
        {"tex/a.png", true},         {"a..b.png", true},      {"dir/.hidden", true},
        {"./a.png", true},           {"", false},             {"/etc/passwd", false},
        {"..", false},               {"../a.png", false},     {"tex/../../a.png", false},
        {"tex/..", false},           {"tex//../a", false},    {std::string("a\0b", 3), false},
    };
    for (const auto& [name, contained] : cases) {
        EXPECT_EQ(is_contained_name(name), contained) << name;
        EXPECT_EQ(resource_sibling("csb/doc.csb", name).empty(), !contained) << name;
    }
    EXPECT_EQ(resource_sibling("csb/doc.csb", "tex/a.png"), "csb/tex/a.png");
    EXPECT_EQ(resource_sibling("doc.csb", "a.png"), "a.png");
}

TEST_F(Files, LogCaptureSeesTagAndLevel) {
    {
        LogCapture inner;
        log_debug("main", "entry");
        ASSERT_EQ(inner.lines().size(), 1u);
        EXPECT_EQ(inner.lines()[0].tag, "main");
        EXPECT_EQ(inner.lines()[0].level, LogLevel::debug);
        EXPECT_TRUE(inner.warnings().empty());
    }
    EXPECT_TRUE(log.contains("entry"));  // passed on to the outer capture
}

// A quiet program writes warnings and errors only; a capture still sees every line.
TEST(Log, StderrThresholdHidesLowerLevelsOnly) {
    set_stderr_log_level(LogLevel::warning);
    ::testing::internal::CaptureStderr();
    {
        LogCapture capture;
        log_debug("t", "quiet debug");
        log_info("t", "quiet info");
        log_warning("t", "loud warning");
        log_error("t", "loud error");
        EXPECT_EQ(capture.lines().size(), 4u);
    }
    const std::string written = ::testing::internal::GetCapturedStderr();
    set_stderr_log_level(LogLevel::debug);
    EXPECT_EQ(written, "[warning] t: loud warning\n[error] t: loud error\n");
}

}  // namespace
}  // namespace engine::testing
