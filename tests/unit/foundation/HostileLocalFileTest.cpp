// Files put where the application reads or writes its own: lists nested or shared beyond the
// reader's bounds, things that are no regular file, and links planted in the place of a file or
// a folder.

#include "foundation/KeychainItemWrapper.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSPathUtilities.h"
#include "foundation/NSPropertyListSerialization.h"

#include "CraftedFiles.h"
#include "TestBundle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string hostileFileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// `head`, `unit` a million times, `tail`: deep enough that the library's reader, were it given
// the list, would overflow the stack.
std::string hostileMillionDeep(const std::string& head, const std::string& unit, const std::string& tail)
{
    return head + crafted::repeatedText(unit, 1000000) + tail;
}

TEST(HostileLocalFileTest, ListsBeyondTheDepthBoundOrSharingContainersAreRefusedBeforeTheyAreParsed)
{
    struct Case {
        const char* name;
        std::function<std::string()> bytes; // made when its case runs: some are tens of MB
        bool read;
    };
    const Case cases[] = {
        { "binary, 257 arrays: the deepest at the bound", [] { return crafted::binaryArrayChain(257); }, true },
        { "binary, 258 arrays: one beyond", [] { return crafted::binaryArrayChain(258); }, false },
        // Overflowed the reader's stack at every start while it was the keychain's store.
        { "binary, 100,000 deep (900 KB)", [] { return crafted::binaryArrayChain(100000); }, false },
        // 131 bytes that the reader copied into 2^22 arrays (1.25 GB).
        { "binary, 23 arrays each holding the next twice", [] { return crafted::binaryArrayChain(23, 2); }, false },
        { "binary, an array holding its holder", [] { return crafted::binaryArrayChain(3, 1, true); }, false },
        { "XML, 256 deep", [] { return crafted::xmlArrayNest(256); }, true },
        { "XML, 300 deep", [] { return crafted::xmlArrayNest(300); }, false },
        { "XML, 1,000,000 deep (15 MB)", [] { return crafted::xmlArrayNest(1000000); }, false },
        // Closing tags in comments and quoted '/>' count for nothing, and whichever reading of
        // quotes and declarations the library has, the levels it would see are counted.
        { "XML, a closing tag in a comment at each level",
            [] { return hostileMillionDeep("<plist>", "<array><!-- </array> -->", "</plist>"); }, false },
        { "XML, each opening tag seeming to close itself",
            [] { return hostileMillionDeep("<plist>", "<array a='/>'>", "</plist>"); }, false },
        { "XML, the levels inside what one reading takes for a quoted attribute",
            [] { return hostileMillionDeep("<plist><array a='>", "<array>", "'></plist>"); }, false },
        { "XML, the levels inside what one reading takes for a declaration",
            [] { return hostileMillionDeep("<!DOCTYPE plist [ >", "<array>", " ]><plist></plist>"); }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto plist = NSPropertyListSerialization::propertyListWithData(c.bytes());
        EXPECT_EQ(plist.has_value(), c.read);
        if (plist) {
            EXPECT_TRUE(plist->is_array());
        }
    }
    // A shared text (writers share equal ones) is no shared container.
    auto written = NSPropertyListSerialization::dataWithPropertyList(
        nlohmann::json { { "a", { { "k", "same" } } }, { "b", { { "k", "same" } } } }, NSPropertyListBinaryFormat_v1_0);
    ASSERT_TRUE(written);
    EXPECT_TRUE(NSPropertyListSerialization::propertyListWithData(*written));
}

TEST(HostileLocalFileTest, OnlyARegularFileWithinTheBoundIsReadAndNothingBlocks)
{
    TestBundle bundle;
    auto& files = NSFileManager::defaultManager();
    const std::string path = bundle.homePath() + "/planted";
    for (auto kind : crafted::kNotAFile) {
        SCOPED_TRACE(crafted::nameOf(kind));
        ASSERT_TRUE(crafted::plant(kind, path));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(files.contentsAtPath(path));
        EXPECT_FALSE(NSPropertyListSerialization::propertyListWithContentsOfFile(path));
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("file refused: " + path), std::string::npos) << log;
    }
    fs::remove(path);

    ASSERT_TRUE(files.createFileAtPath(path, std::string(16, 'x')));
    EXPECT_EQ(files.contentsAtPath(path, 16), std::string(16, 'x')) << "the bound itself is within";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(files.contentsAtPath(path, 15));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("is beyond the bound of 15 bytes"), std::string::npos);

    // A link to a regular file is read: a resource may be reached through one.
    const std::string link = bundle.homePath() + "/link";
    ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
    EXPECT_EQ(files.contentsAtPath(link), std::string(16, 'x'));
    EXPECT_FALSE(files.contentsAtPath(bundle.homePath())) << "a folder is no file";
}

TEST(HostileLocalFileTest, APlantedLinkIsReplacedAndWhatItPointsAtIsLeftAlone)
{
    TestBundle bundle;
    auto& files = NSFileManager::defaultManager();
    const std::string elsewhere = bundle.root() + "/elsewhere";
    fs::create_directories(elsewhere);
    const std::string victim = elsewhere + "/victim";
    std::ofstream(victim) << "another program's file";
    ::chmod(victim.c_str(), 0644);

    // A link in a file's place.
    const std::string file = bundle.homePath() + "/written";
    ASSERT_EQ(::symlink(victim.c_str(), file.c_str()), 0);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(files.createFileAtPath(file, "ours", 0600));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("was a link"), std::string::npos);
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(hostileFileText(file), "ours");
    EXPECT_EQ(hostileFileText(victim), "another program's file");
    EXPECT_EQ(fs::status(victim).permissions(), fs::perms(0644));

    // A link in a folder's place, as the keychain's folder: the store is written in a folder of
    // its own, nothing lands where the link pointed.
    const std::string keychainFolder = fs::path(KeychainItemWrapper::storePath()).parent_path().string();
    fs::create_directories(fs::path(keychainFolder).parent_path());
    ASSERT_EQ(::symlink(elsewhere.c_str(), keychainFolder.c_str()), 0);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(KeychainItemWrapper("item").setObject("secret", kSecValueData));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("folder: " + keychainFolder + " was a link"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(keychainFolder)));
    EXPECT_EQ((fs::status(keychainFolder).permissions() & fs::perms::all), fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(elsewhere + "/keychain.plist"));
    EXPECT_EQ(KeychainItemWrapper("item").objectForKey(kSecValueData), "secret");

    // The store itself a link to the victim: replaced, the victim untouched.
    fs::remove(KeychainItemWrapper::storePath());
    ASSERT_EQ(::symlink(victim.c_str(), KeychainItemWrapper::storePath().c_str()), 0);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(KeychainItemWrapper("item").setObject("again", kSecValueData));
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(fs::is_symlink(KeychainItemWrapper::storePath()));
    EXPECT_EQ(hostileFileText(victim), "another program's file");
    EXPECT_EQ(fs::status(KeychainItemWrapper::storePath()).permissions(), fs::perms(0600));
}

} // namespace
