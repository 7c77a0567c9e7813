#include "foundation/KeychainItemWrapper.h"
#include "foundation/NSFileManager.h"

#include "TestBundle.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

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
        EXPECT_FALSE(item.objectForKey(kSecAttrService).has_value());
        ASSERT_TRUE(item.setObject("DEVICE-1", kSecAttrService));
        KeychainItemWrapper other("com.other.app");
        ASSERT_TRUE(other.setObject("OTHER", kSecAttrService));
        KeychainItemWrapper grouped("com.qv.merchant", std::string("group.qv"));
        ASSERT_TRUE(grouped.setObject("GROUPED", kSecAttrService));
    }
    EXPECT_EQ(KeychainItemWrapper("com.qv.merchant").objectForKey(kSecAttrService), "DEVICE-1");
    EXPECT_EQ(KeychainItemWrapper("com.other.app").objectForKey(kSecAttrService), "OTHER");
    EXPECT_EQ(KeychainItemWrapper("com.qv.merchant", std::string("group.qv")).objectForKey(kSecAttrService), "GROUPED");

    KeychainItemWrapper item("com.qv.merchant");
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
    EXPECT_EQ(path.rfind(bundle.homePath() + "/", 0), 0u) << path;
    EXPECT_EQ(keychainFileMode(path), 0600u);
    EXPECT_EQ(keychainFileMode(path.substr(0, path.rfind('/'))), 0700u);
    ASSERT_TRUE(item.setObject("DEVICE-2", kSecAttrService));
    EXPECT_EQ(keychainFileMode(path), 0600u) << "a rewrite keeps the mode";
}

TEST(KeychainItemWrapperTest, BrokenStoreReadsAsEmptyAndIsReplacedOnWrite)
{
    TestBundle bundle;
    auto& files = NSFileManager::defaultManager();
    const std::string path = KeychainItemWrapper::storePath();
    ASSERT_TRUE(files.createDirectoryAtPath(path.substr(0, path.rfind('/')), true, 0700));
    ASSERT_TRUE(files.createFileAtPath(path, "not a property list", 0600));

    KeychainItemWrapper item("com.qv.merchant");
    EXPECT_FALSE(item.objectForKey(kSecAttrService).has_value());
    ASSERT_TRUE(item.setObject("DEVICE-1", kSecAttrService));
    EXPECT_EQ(KeychainItemWrapper("com.qv.merchant").objectForKey(kSecAttrService), "DEVICE-1");
}

} // namespace
