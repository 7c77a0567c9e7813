#include "foundation/NSFileManager.h"
#include "foundation/NSPathUtilities.h"

#include "TestBundle.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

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

    EXPECT_FALSE(files.createDirectoryAtPath(folder, false, std::nullopt, &error)) << "parents are missing";
    ASSERT_TRUE(error);
    EXPECT_TRUE(files.createDirectoryAtPath(folder, true));
    EXPECT_TRUE(files.createDirectoryAtPath(folder, true)) << "an existing folder is success";
    bool isDirectory = false;
    EXPECT_TRUE(files.fileExistsAtPath(folder, &isDirectory));
    EXPECT_TRUE(isDirectory);

    const std::string file = folder + "/a.bin";
    const std::string bytes("one\0two\n", 8);
    EXPECT_TRUE(files.createFileAtPath(file, bytes));
    EXPECT_EQ(files.contentsAtPath(file), bytes);
    EXPECT_TRUE(files.createFileAtPath(file, "replaced"));
    EXPECT_EQ(files.contentsAtPath(file), "replaced");
    EXPECT_FALSE(files.createDirectoryAtPath(file, true)) << "a file is in the way";

    EXPECT_FALSE(files.contentsAtPath(folder).has_value()) << "a folder has no contents";
    EXPECT_FALSE(files.contentsAtPath(folder + "/missing").has_value());
    EXPECT_FALSE(files.createFileAtPath(folder + "/no/such/folder/f", "x"));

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
    EXPECT_EQ(modeOf(folder + "/plain"), 0644u);
}

} // namespace
