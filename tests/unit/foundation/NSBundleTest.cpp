/*
 * Tests the main bundle against the folder a TestBundle sets up. Info.plist in the resources
 * folder supplies the bundle identifier and version keys, and it is read again after it is
 * rewritten or the resource path is set. A missing or unparsable file gives an empty dictionary.
 * pathForResource returns a path only for an existing name.type directly inside the resources
 * folder.
 */
#include "foundation/NSBundle.h"
#include "foundation/NSFileManager.h"

#include "TestBundle.h"

#include <gtest/gtest.h>

namespace {

TEST(NSBundleTest, InfoDictionaryComesFromTheResourcesInfoPlist)
{
    TestBundle bundle;
    NSBundle& main = NSBundle::mainBundle();
    EXPECT_EQ(main.resourcePath(), bundle.resourcePath());
    EXPECT_EQ(main.bundleIdentifier(), "com.qv.merchant");
    // These values come from the Info.plist that TestBundle writes by default.
    EXPECT_EQ(main.objectForInfoDictionaryKey(kCFBundleVersionKey), "1.0.0.3");
    EXPECT_EQ(main.objectForInfoDictionaryKey(kCFBundleShortVersionStringKey), "1.0");
    EXPECT_FALSE(main.objectForInfoDictionaryKey("NoSuchKey").has_value());

    // writeInfo replaces the file, and the next lookup sees the new version.
    bundle.writeInfo(TestBundle::info("2.1.0.12"));
    EXPECT_EQ(main.objectForInfoDictionaryKey(kCFBundleVersionKey), "2.1.0.12") << "a new folder setting re-reads";
}

TEST(NSBundleTest, MissingOrBrokenInfoGivesAnEmptyDictionary)
{
    TestBundle bundle;
    NSBundle& main = NSBundle::mainBundle();
    // An unclosed dict cannot be parsed; setting the resource path again makes the bundle read the
    // file anew.
    ASSERT_TRUE(NSFileManager::defaultManager().createFileAtPath(bundle.resourcePath() + "/Info.plist", "<plist><dict>"));
    main.setResourcePath(bundle.resourcePath());
    EXPECT_EQ(main.infoDictionary(), nlohmann::json::object());
    EXPECT_FALSE(main.bundleIdentifier().has_value());

    // A folder that does not exist also gives an empty dictionary.
    main.setResourcePath(bundle.root() + "/nowhere");
    EXPECT_EQ(main.infoDictionary(), nlohmann::json::object());
}

TEST(NSBundleTest, PathForResourceFindsFilesOnlyInsideTheResourcesFolder)
{
    TestBundle bundle;
    NSBundle& main = NSBundle::mainBundle();
    EXPECT_EQ(main.pathForResource("setting", "plist"), bundle.resourcePath() + "/setting.plist");
    ASSERT_TRUE(NSFileManager::defaultManager().createFileAtPath(bundle.root() + "/secret.plist", "x"));
    struct Case {
        const char* name;
        const char* type;
    } absent[] = { { "missing", "plist" }, { "setting", "json" }, { "../secret", "plist" }, { "..", "" }, { "", "plist" } };
    for (const auto& c : absent)
        EXPECT_FALSE(main.pathForResource(c.name, c.type).has_value()) << c.name << "." << c.type;
}

} // namespace
