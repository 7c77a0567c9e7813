/*
 * Tests the file manager inside a TestBundle home. It covers where the caches folder lies,
 * creating folders and files, reading and removing them, exact permission modes, and reads bounded
 * by size. Write failures are injected through the process-wide setWriteFaultForTesting, which the
 * WriteFault guard sets and then clears on scope exit. Writes leave temporary files named after
 * the target and the writing process, and removeStaleTemporaryFiles decides which of those may be
 * deleted.
 */
#include "foundation/NSFileManager.h"
#include "foundation/NSPathUtilities.h"

#include "CraftedFiles.h"
#include "TestBundle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

namespace {

// Returns the permission bits of path; a failed stat fails the test and gives 0.
mode_t modeOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

TEST(NSFileManagerTest, CachesFolderLivesInTheHomeThatWasSet)
{
    TestBundle bundle;
    EXPECT_EQ(NSHomeDirectory(), bundle.homePath());
    EXPECT_EQ(NSCachesDirectoryPath(), bundle.homePath() + "/Library/Caches");
    EXPECT_EQ(NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask, true),
        std::vector<std::string> { bundle.homePath() + "/Library/Caches" });
}

TEST(NSFileManagerTest, FoldersFilesAndRemoval)
{
    TestBundle bundle;
    auto& files = NSFileManager::defaultManager();
    const std::string folder = NSCachesDirectoryPath() + "/databaseCache";
    NSErrorPtr error;

    // Without creating intermediates, a folder whose parent is missing is refused and error is
    // filled.
    EXPECT_FALSE(files.createDirectoryAtPath(folder, false, std::nullopt, &error)) << "parents are missing";
    ASSERT_TRUE(error);
    EXPECT_TRUE(files.createDirectoryAtPath(folder, true));
    EXPECT_TRUE(files.createDirectoryAtPath(folder, true)) << "an existing folder is success";
    bool isDirectory = false;
    EXPECT_TRUE(files.fileExistsAtPath(folder, &isDirectory));
    EXPECT_TRUE(isDirectory);

    const std::string file = folder + "/a.bin";
    // Eight bytes with an embedded NUL, built with an explicit length, so the round trip shows
    // contents are not cut short at the NUL.
    const std::string bytes("one\0two\n", 8);
    EXPECT_TRUE(files.createFileAtPath(file, bytes));
    EXPECT_EQ(files.contentsAtPath(file), bytes);
    EXPECT_TRUE(files.createFileAtPath(file, "replaced"));
    EXPECT_EQ(files.contentsAtPath(file), "replaced");
    EXPECT_FALSE(files.createDirectoryAtPath(file, true)) << "a file is in the way";

    EXPECT_FALSE(files.contentsAtPath(folder).has_value()) << "a folder has no contents";
    EXPECT_FALSE(files.contentsAtPath(folder + "/missing").has_value());
    EXPECT_FALSE(files.createFileAtPath(folder + "/no/such/folder/f", "x"));

    // Removal is recursive: deleting Caches also removes the folder and the file inside it.
    EXPECT_TRUE(files.removeItemAtPath(NSCachesDirectoryPath()));
    EXPECT_FALSE(files.fileExistsAtPath(file));
    EXPECT_FALSE(files.removeItemAtPath(NSCachesDirectoryPath())) << "already gone";
}

TEST(NSFileManagerTest, PermissionsAreExactFromCreation)
{
    TestBundle bundle;
    auto& files = NSFileManager::defaultManager();
    const std::string folder = bundle.homePath() + "/private";
    ASSERT_TRUE(files.createDirectoryAtPath(folder, true, 0700));
    EXPECT_EQ(modeOf(folder), 0700u);
    ASSERT_TRUE(files.createFileAtPath(folder + "/key", "secret", 0600));
    EXPECT_EQ(modeOf(folder + "/key"), 0600u);
    ASSERT_TRUE(files.createFileAtPath(folder + "/plain", "text"));
    // Without a mode argument, a file comes out as 0644.
    EXPECT_EQ(modeOf(folder + "/plain"), 0644u);
}

} // namespace

namespace {

// Sorting makes the comparison independent of the order in which the directory lists its entries.
std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Clears the injected fault whatever the test's end.
struct WriteFault {
    // The next write lets bytes through and then fails with error, until the destructor clears the
    // fault.
    explicit WriteFault(std::size_t bytes, int error) { NSFileManager::setWriteFaultForTesting(NSFileManager::WriteFault { bytes, error }); }
    ~WriteFault() { NSFileManager::setWriteFaultForTesting(std::nullopt); }
};

} // namespace

// A full disk stops the write part way (or at once): the old file stays whole, no temporary file
// stays, and the reason is the system's own.
TEST(NSFileManagerTest, AWriteThatFailsLeavesTheOldFileAndSaysWhy)
{
    TestBundle bundle;
    auto& files = NSFileManager::defaultManager();
    const std::string folder = NSCachesDirectoryPath();
    ASSERT_TRUE(files.createDirectoryAtPath(folder, true));
    const std::string path = folder + "/kept.txt";
    ASSERT_TRUE(files.createFileAtPath(path, "the old contents\n"));
    struct Case {
        const char* name;
        std::size_t bytesWritten;
        int error;
    };
    // Each case lets a different number of bytes through; the EDQUOT case shows that the reported
    // reason follows the injected errno and is not always ENOSPC.
    for (const Case& c : { Case { "nothing written", 0, ENOSPC }, Case { "half written", 6, ENOSPC }, Case { "over the quota", 11, EDQUOT } }) {
        SCOPED_TRACE(c.name);
        NSErrorPtr error;
        {
            // The guard is scoped so the fault is cleared before the old contents are read back.
            WriteFault fault(c.bytesWritten, c.error);
            EXPECT_FALSE(files.createFileAtPath(path, "the new contents, longer than the old\n", std::nullopt, &error));
        }
        ASSERT_TRUE(error);
        EXPECT_EQ(error->localizedDescription, std::strerror(c.error));
        EXPECT_EQ(files.contentsAtPath(path), "the old contents\n");
        // Only the target remains, so the failed write's temporary file did not survive.
        EXPECT_EQ(namesIn(folder), std::vector<std::string> { "kept.txt" });
    }
    // With the fault cleared, the same path can be written again.
    EXPECT_TRUE(files.createFileAtPath(path, "written once the disk has room\n"));
    EXPECT_EQ(files.contentsAtPath(path), "written once the disk has room\n");
}

// A missing file is no error; a file that is there and was not read is one, so that a caller
// writing the file back knows not to write over it.
TEST(NSFileManagerTest, AReadTellsAMissingFileFromOneThatWasNotRead)
{
    TestBundle bundle;
    auto& files = NSFileManager::defaultManager();
    const std::string path = NSCachesDirectoryPath() + "/file";
    NSErrorPtr error;
    // The 16 is the largest size the read accepts; a missing file gives no contents and leaves
    // error null.
    EXPECT_FALSE(files.contentsAtPath(path, 16, &error));
    EXPECT_FALSE(error) << "missing";
    // Each kind from kNotAFile is planted at path in turn, and each must give an error with a
    // non-empty message.
    for (auto kind : crafted::kNotAFile) {
        SCOPED_TRACE(crafted::nameOf(kind));
        ASSERT_TRUE(crafted::plant(kind, path));
        error.reset();
        EXPECT_FALSE(files.contentsAtPath(path, 16, &error));
        ASSERT_TRUE(error);
        EXPECT_FALSE(error->localizedDescription.empty());
    }
    std::filesystem::remove(path);
    ASSERT_TRUE(files.createFileAtPath(path, "seventeen bytes!!"));
    error.reset();
    // Seventeen bytes exceed the bound of 16, so the read fails and names the bound; with a bound
    // of 17 the same file reads whole.
    EXPECT_FALSE(files.contentsAtPath(path, 16, &error));
    ASSERT_TRUE(error);
    EXPECT_NE(error->localizedDescription.find("beyond the bound of 16 bytes"), std::string::npos) << error->localizedDescription;
    error.reset();
    EXPECT_EQ(files.contentsAtPath(path, 17, &error), "seventeen bytes!!");
    EXPECT_FALSE(error);
}

// Only a temporary file whose writer is gone is stale: its process has ended, or it is older than
// any write takes. Another living process's fresh one may be in the middle of its write.
TEST(NSFileManagerTest, OnlyTemporaryFilesWhoseWriterIsGoneAreRemoved)
{
    TestBundle bundle;
    auto& files = NSFileManager::defaultManager();
    const std::string folder = NSCachesDirectoryPath();
    ASSERT_TRUE(files.createDirectoryAtPath(folder, true));
    const std::string path = folder + "/11.ols";

    // A process that has ended: its number is free (and not used again within the test).
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ASSERT_GT(ended, 0);
    ::waitpid(ended, nullptr, 0);
    // The parent process outlives the test, so its number stands for a living writer other than
    // this process.
    const std::string living = std::to_string(::getppid());
    // Aged files get times two hours back, which counts as older than any write takes.
    const std::time_t twoHoursAgo = std::time(nullptr) - 2 * 3600;
    struct Case {
        std::string name;
        bool aged;
        bool removed;
    };
    // Only three rows are removed: the ended process's file and the two aged files whose names
    // have the temporary shape. Fresh files of living processes, names of another shape such as
    // old or too-long, and files for another target (12.ols) all stay, however old.
    const Case cases[] = {
        { "11.ols." + std::to_string(ended) + ".Ab12Cd", false, true },
        { "11.ols." + living + ".Ab12Cd", false, false },
        { "11.ols." + living + ".Xy34Zw", true, true },
        { "11.ols." + std::to_string(::getpid()) + ".Qq11Qq", false, false },
        { "11.ols.Ab12Cd", false, false },
        { "11.ols.Zz99Zz", true, true },
        { "11.ols.old", true, false },
        { "11.ols.12.too-long", true, false },
        { "12.ols." + std::to_string(ended) + ".Ab12Cd", true, false },
    };
    for (const auto& c : cases) {
        std::ofstream(folder + "/" + c.name) << "left";
        if (c.aged) {
            const utimbuf times { twoHoursAgo, twoHoursAgo };
            ASSERT_EQ(::utime((folder + "/" + c.name).c_str(), &times), 0);
        }
    }
    // The return value is the number of files removed, matching the three rows marked removed.
    EXPECT_EQ(files.removeStaleTemporaryFiles(path), 3);
    for (const auto& c : cases)
        EXPECT_EQ(std::filesystem::exists(folder + "/" + c.name), !c.removed) << c.name;

    // A write names its temporary file after its own process.
    ASSERT_TRUE(files.createFileAtPath(path, "whole"));
    // The three stale files are already gone, and any temporary file of this write would carry
    // this process's number and be fresh, so nothing is counted.
    EXPECT_EQ(files.removeStaleTemporaryFiles(path), 0);
}
