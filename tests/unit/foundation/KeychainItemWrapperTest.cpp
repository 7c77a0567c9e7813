/*
 * Tests a string store kept in one file under the test home. Values set through one wrapper are
 * read back by wrappers built later with the same identifier and access group, and are kept apart
 * from other identifiers and groups; a reset removes only its own item. Further tests check the
 * permission bits of the file and its folder, that an unparsable store reads as empty and is
 * replaced on the next write, that addObjectIfAbsent hands back whichever non-empty value was
 * stored first, and that a failed write is reported on stderr while the old store stays. Each test
 * makes a TestBundle first, which puts storePath under that bundle's home.
 */
#include "foundation/KeychainItemWrapper.h"
#include "foundation/NSFileManager.h"

#include "TestBundle.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/stat.h>

namespace {

// Masks the mode down to the permission bits, including setuid, setgid and sticky; if stat fails
// the test fails and the zeroed struct gives 0.
mode_t keychainFileMode(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

TEST(KeychainItemWrapperTest, ItemSurvivesAReopenAndItemsStaySeparate)
{
    TestBundle bundle;
    {
        KeychainItemWrapper item("com.qv.merchant");
        // A fresh home has no store yet, so the first read finds nothing.
        EXPECT_FALSE(item.objectForKey(kSecAttrService).has_value());
        ASSERT_TRUE(item.setObject("DEVICE-1", kSecAttrService));
        KeychainItemWrapper other("com.other.app");
        ASSERT_TRUE(other.setObject("OTHER", kSecAttrService));
        // The same identifier with an access group is a separate item: below it reads GROUPED
        // while the plain item still reads DEVICE-1.
        KeychainItemWrapper grouped("com.qv.merchant", std::string("group.qv"));
        ASSERT_TRUE(grouped.setObject("GROUPED", kSecAttrService));
    }
    // The wrappers above have gone out of scope, so these reads come through new wrappers that
    // must load the values from the store.
    EXPECT_EQ(KeychainItemWrapper("com.qv.merchant").objectForKey(kSecAttrService), "DEVICE-1");
    EXPECT_EQ(KeychainItemWrapper("com.other.app").objectForKey(kSecAttrService), "OTHER");
    EXPECT_EQ(KeychainItemWrapper("com.qv.merchant", std::string("group.qv")).objectForKey(kSecAttrService), "GROUPED");

    KeychainItemWrapper item("com.qv.merchant");
    // The reset clears this identifier's item only; com.other.app still reads OTHER afterwards.
    ASSERT_TRUE(item.resetKeychainItem());
    EXPECT_FALSE(KeychainItemWrapper("com.qv.merchant").objectForKey(kSecAttrService).has_value());
    EXPECT_EQ(KeychainItemWrapper("com.other.app").objectForKey(kSecAttrService), "OTHER");
}

TEST(KeychainItemWrapperTest, StoreIsReadableByItsOwnerOnly)
{
    TestBundle bundle;
    KeychainItemWrapper item("com.qv.merchant");
    ASSERT_TRUE(item.setObject("DEVICE-1", kSecAttrService));
    const std::string path = KeychainItemWrapper::storePath();
    // rfind with a start of 0 is a prefix test, so the store must lie under the bundle's home.
    EXPECT_EQ(path.rfind(bundle.homePath() + "/", 0), 0u) << path;
    EXPECT_EQ(keychainFileMode(path), 0600u);
    // The folder is the path cut at its last slash, and it must be 0700 so that only the owner can
    // list it.
    EXPECT_EQ(keychainFileMode(path.substr(0, path.rfind('/'))), 0700u);
    ASSERT_TRUE(item.setObject("DEVICE-2", kSecAttrService));
    EXPECT_EQ(keychainFileMode(path), 0600u) << "a rewrite keeps the mode";
}

TEST(KeychainItemWrapperTest, BrokenStoreReadsAsEmptyAndIsReplacedOnWrite)
{
    TestBundle bundle;
    auto& files = NSFileManager::defaultManager();
    const std::string path = KeychainItemWrapper::storePath();
    // Plants an unparsable store with the same modes a real one gets, before any wrapper loads it.
    ASSERT_TRUE(files.createDirectoryAtPath(path.substr(0, path.rfind('/')), true, 0700));
    ASSERT_TRUE(files.createFileAtPath(path, "not a property list", 0600));

    KeychainItemWrapper item("com.qv.merchant");
    // A store that cannot be parsed reads as no value instead of failing.
    EXPECT_FALSE(item.objectForKey(kSecAttrService).has_value());
    ASSERT_TRUE(item.setObject("DEVICE-1", kSecAttrService));
    EXPECT_EQ(KeychainItemWrapper("com.qv.merchant").objectForKey(kSecAttrService), "DEVICE-1");
}

// Two makers of the same item, both loaded before either stored: the second takes the first's
// value; an empty value counts as none.
TEST(KeychainItemWrapperTest, TheFirstValueAddedIsEveryonesAndAnEmptyOneCountsAsNone)
{
    TestBundle bundle;
    KeychainItemWrapper first("com.qv.merchant");
    KeychainItemWrapper second("com.qv.merchant");
    // Nothing is stored yet, so first stores DEVICE-A and returns it.
    EXPECT_EQ(first.addObjectIfAbsent("DEVICE-A", kSecAttrService), "DEVICE-A");
    // second was built before first stored anything, yet it gets DEVICE-A back and its own value
    // is dropped, so the check is made against the store at the time of the call.
    EXPECT_EQ(second.addObjectIfAbsent("DEVICE-B", kSecAttrService), "DEVICE-A");
    EXPECT_EQ(second.objectForKey(kSecAttrService), "DEVICE-A");
    EXPECT_EQ(KeychainItemWrapper("com.qv.merchant").objectForKey(kSecAttrService), "DEVICE-A");

    // After an empty value is stored, the next addObjectIfAbsent treats the item as absent and
    // stores DEVICE-C.
    ASSERT_TRUE(first.setObject("", kSecAttrService));
    EXPECT_EQ(second.addObjectIfAbsent("DEVICE-C", kSecAttrService), "DEVICE-C");
    EXPECT_EQ(KeychainItemWrapper("com.qv.merchant").objectForKey(kSecAttrService), "DEVICE-C");
}

// A store that can't be written (a full disk) is said, with the system's reason; the old store
// stays.
TEST(KeychainItemWrapperTest, AFailedWriteIsLoggedWithItsReason)
{
    TestBundle bundle;
    KeychainItemWrapper item("com.qv.merchant");
    ASSERT_TRUE(item.setObject("DEVICE-1", kSecAttrService));
    // The injected fault lets 10 bytes through and then fails with ENOSPC; the strerror text of
    // ENOSPC is the "No space left on device" matched below.
    NSFileManager::setWriteFaultForTesting(NSFileManager::WriteFault { 10, ENOSPC });
    testing::internal::CaptureStderr();
    const bool stored = item.setObject("DEVICE-2", kSecAttrService);
    // The write fails here too, but addObjectIfAbsent still returns the value it was given.
    const std::string added = KeychainItemWrapper("com.other.app").addObjectIfAbsent("OTHER", kSecAttrService);
    const std::string log = testing::internal::GetCapturedStderr();
    // The fault is process-wide, so it is cleared before the checks and the final read.
    NSFileManager::setWriteFaultForTesting(std::nullopt);
    EXPECT_FALSE(stored);
    EXPECT_EQ(added, "OTHER") << "the value is used all the same";
    // Each failed write logs one line naming its identifier, the store path and the system's
    // message.
    for (const char* identifier : { "com.qv.merchant", "com.other.app" })
        EXPECT_NE(log.find(std::string("keychain: the item ") + identifier + " is not stored in " + KeychainItemWrapper::storePath() + ": No space left on device"),
            std::string::npos)
            << log;
    // The failed rewrite left DEVICE-1 in the store.
    EXPECT_EQ(KeychainItemWrapper("com.qv.merchant").objectForKey(kSecAttrService), "DEVICE-1");
}

} // namespace
