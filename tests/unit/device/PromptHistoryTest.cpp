/*
 * Tests PromptHistory's file format, its bound on kept lines, and how saving behaves when a write
 * fails or the path holds something other than a regular file. The static encoded and decoded are
 * checked as a round trip and against hand-written files. The other tests build a history from a
 * path, add a line, call save(), then check its result, what it logged to stderr, and what is left
 * on disk. Tests that touch the disk use a TestBundle and put the file under NSHomeDirectory().
 */
#include "device/PromptHistory.h"

#include "CraftedFiles.h"
#include "TestBundle.h"

#include "foundation/NSFileManager.h"
#include "foundation/NSPathUtilities.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace {

using Lines = std::deque<std::string>;

// Whatever a line holds comes back as it was; the file is the editing library's own layout, so
// a history written before reads as before.
TEST(PromptHistoryTest, LinesComeBackAsTypedInTheEditingLibrarysLayout)
{
    // The length 8 is passed explicitly so the embedded NUL and the \x01 stay in the string, and
    // the literal "\\040" checks that a backslash already in a line is escaped, so it does not
    // decode as a space.
    const Lines lines { "show", "type ibName Ann Lee", "tap \"待发货 订单\"", "a\\b\\", "tab\there", std::string("nul\0and\x01", 8), "\\040" };
    const std::string file = PromptHistory::encoded(lines);
    // rfind from position 0 only matches at the start, so this checks that the file begins with
    // the header.
    EXPECT_EQ(file.rfind("_HiStOrY_V2_\n", 0), 0u) << file;
    EXPECT_NE(file.find("type\\040ibName\\040Ann\\040Lee\n"), std::string::npos) << file;
    EXPECT_EQ(PromptHistory::decoded(file), std::optional<Lines>(lines));

    struct Case {
        const char* name;
        std::string file;
        std::optional<Lines> lines;
    };
    // A file without the header decodes to nullopt, which is not the same as an empty file or a
    // header alone, both of which give no lines.
    const Case cases[] = {
        { "as the library writes it", "_HiStOrY_V2_\ntype\\040ibName\\040Ann\nback\\\\slash\n\\^A\\M-a\n", Lines { "type ibName Ann", "back\\slash", "\x01\xe1" } },
        { "plain lines without the header: no history", "show\ntap 登录\n", std::nullopt },
        { "no line end at the end", "_HiStOrY_V2_\nshow", Lines { "show" } },
        { "empty", "", Lines {} },
        { "the header alone", "_HiStOrY_V2_\n", Lines {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PromptHistory::decoded(c.file), c.lines) << c.name;
}

TEST(PromptHistoryTest, KeepsTheLatestThousandLines)
{
    PromptHistory history;
    for (int i = 0; i < 1005; ++i)
        history.add("line " + std::to_string(i));
    ASSERT_EQ(history.lines().size(), PromptHistory::kMaxLines);
    EXPECT_EQ(history.lines().front(), "line 5");
    EXPECT_EQ(history.lines().back(), "line 1004");
}

// A full disk: the file keeps what it held, no temporary file stays, and the log says why.
TEST(PromptHistoryTest, AWriteThatFailsLeavesTheOldFileAndSaysWhy)
{
    TestBundle bundle;
    const std::string path = NSHomeDirectory() + "/device-history";
    const std::string before = PromptHistory::encoded({ "show", "rows" });
    ASSERT_TRUE(NSFileManager::defaultManager().createFileAtPath(path, before, 0600));
    PromptHistory history(path);
    EXPECT_EQ(history.lines(), (Lines { "show", "rows" }));
    history.add("back");
    // The fault cuts the write at three points: before any byte, halfway through the old file's
    // size, and just past it, since the new content is longer. The old file must survive each one.
    for (std::size_t written : { std::size_t { 0 }, before.size() / 2, before.size() + 2 }) {
        SCOPED_TRACE(written);
        NSFileManager::setWriteFaultForTesting(NSFileManager::WriteFault { written, ENOSPC });
        testing::internal::CaptureStderr();
        EXPECT_FALSE(history.save());
        const std::string log = testing::internal::GetCapturedStderr();
        // The fault is cleared before the next round so that the final save() below can succeed.
        NSFileManager::setWriteFaultForTesting(std::nullopt);
        EXPECT_NE(log.find("prompt history not written to " + path + ": No space left on device; the file keeps what it held"), std::string::npos) << log;
        EXPECT_EQ(NSFileManager::defaultManager().contentsAtPath(path), before);
    }
    std::size_t files = 0;
    // A temporary file sharing the "device-history" prefix would raise this count above 1.
    for (const auto& entry : std::filesystem::directory_iterator(NSHomeDirectory()))
        files += entry.path().filename().string().rfind("device-history", 0) == 0;
    EXPECT_EQ(files, 1u) << "no temporary file is left";
    EXPECT_TRUE(history.save());
    EXPECT_EQ(PromptHistory(path).lines(), (Lines { "show", "rows", "back" }));
}

// What is in the file's place and was not read is refused at once (never waited on, never read
// without end) and left as it is: the run's lines are not written over it.
TEST(PromptHistoryTest, WhatWasNotReadIsNeitherWaitedOnNorWrittenOver)
{
    TestBundle bundle;
    namespace fs = std::filesystem;
    const std::string path = NSHomeDirectory() + "/device-history";
    for (auto kind : crafted::kNotAFile) {
        SCOPED_TRACE(crafted::nameOf(kind));
        ASSERT_TRUE(crafted::plant(kind, path));
        // symlink_status does not follow a link, so a planted link is recorded as a link and can
        // be compared after the save.
        const auto planted = fs::symlink_status(path).type();
        testing::internal::CaptureStderr();
        PromptHistory history(path);
        history.add("show");
        EXPECT_FALSE(history.save());
        const std::string log = testing::internal::GetCapturedStderr();
        // Only the added line is held; nothing is taken from the entry that was refused.
        EXPECT_TRUE(history.lines() == Lines { "show" });
        EXPECT_FALSE(history.writable());
        EXPECT_NE(log.find("prompt history: " + path + " was not read ("), std::string::npos) << log;
        EXPECT_EQ(fs::symlink_status(path).type(), planted);
        // The entry is removed so the next kind can be planted at the same path.
        fs::remove(path);
    }
}

} // namespace
