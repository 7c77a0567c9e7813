/*
 * Tests how QvSetting reads the settings resource together with the build version in Info.plist.
 * url() picks a base address from the "url" dictionary by the fourth number of the build version,
 * and appUUID() and versionOfUserGuild() read other keys of the same file. Each test builds a
 * TestBundle and rewrites its files between calls; the results change with the files, so each call
 * reads them again. Missing, broken or wrongly typed settings come back empty or absent and never
 * end the process.
 */
#include "Storage/QvSetting.h"

#include "foundation/NSBundle.h"
#include "foundation/NSFileManager.h"

#include "TestBundle.h"

#include <gtest/gtest.h>

namespace {

// Keys are fourth version numbers as text; the "" entry answers a version that matches the pattern
// with an empty fourth number.
const nlohmann::json kURLs = {
    { "3", "http://127.0.0.1:18080/" },
    { "12", "http://127.0.0.1:18012/" },
    { "", "http://127.0.0.1:18000/" },
};

TEST(QvSettingTest, BaseAddressIsChosenByTheFourthNumberOfTheBuildVersion)
{
    struct Case {
        std::string version;
        std::optional<std::string> expected;
    } cases[] = {
        { "1.0.0.3", "http://127.0.0.1:18080/" },
        { "2.1.0.12", "http://127.0.0.1:18012/" },
        { "1.2.3", "http://127.0.0.1:18000/" }, // matches with an empty fourth number
        { "10", "" }, // too short to match at all
        { "", "" },
        { "1.0.0.7", std::nullopt }, // no entry for 7
        { "1-0-0-3", "http://127.0.0.1:18080/" }, // "." is any character
        { "build 1.0.0.3", "http://127.0.0.1:18000/" }, // unanchored: "bui" already matches, empty number
        { "1.0.0.3.9", "http://127.0.0.1:18080/" },
    };
    TestBundle bundle;
    // The default settings of the bundle, with their "url" replaced by kURLs on the next line, so
    // only the table decides the address.
    nlohmann::json settings = TestBundle::settings("unused");
    settings["url"] = kURLs;
    bundle.writeSettings(settings);
    for (const auto& c : cases) {
        // Only Info.plist changes between cases; the settings file written above stays.
        bundle.writeInfo(TestBundle::info(c.version));
        EXPECT_EQ(QvSetting::url(), c.expected) << "build version \"" << c.version << "\"";
    }
}

TEST(QvSettingTest, DefaultTestBundlePointsAtTheGivenAddress)
{
    TestBundle bundle("http://127.0.0.1:23456/");
    EXPECT_EQ(QvSetting::url(), "http://127.0.0.1:23456/");
    EXPECT_EQ(QvSetting::appUUID(), TestBundle::kAppUUID);
    EXPECT_EQ(QvSetting::versionOfUserGuild(), "1.0");
}

TEST(QvSettingTest, MissingOrBrokenSettingsFile)
{
    struct Case {
        const char* name;
        std::optional<std::string> bytes; // none: no file
    } cases[] = {
        { "missing file", std::nullopt },
        { "broken file", "<plist><dict><key>url" },
        // { "url": { "3": "\u00e9\0t" } } in the binary format: once an abort inside the reader.
        { "NUL inside a string", std::string("\x62\x70\x6c\x69\x73\x74\x30\x30\xd1\x01\x02\x53\x75\x72\x6c\xd1\x03\x04\x51\x33"
                                             "\x63\x00\xe9\x00\x00\x00\x74\x08\x0b\x0f\x12\x14\x00\x00\x00\x00\x00\x00\x01\x01"
                                             "\x00\x00\x00\x00\x00\x00\x00\x05\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
                                             "\x00\x00\x00\x1b",
                                     64) },
    };
    TestBundle bundle;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A case without bytes removes the settings file instead of writing one.
        if (c.bytes)
            ASSERT_TRUE(NSFileManager::defaultManager().createFileAtPath(bundle.resourcePath() + "/setting.plist", *c.bytes));
        else
            bundle.removeSettings();
        bundle.writeInfo(TestBundle::info("1.0.0.3"));
        EXPECT_EQ(QvSetting::url(), std::nullopt) << "the version matches but there is no table";
        bundle.writeInfo(TestBundle::info("10"));
        EXPECT_EQ(QvSetting::url(), "") << "no match comes first";
        EXPECT_EQ(QvSetting::appUUID(), "");
        EXPECT_FALSE(QvSetting::versionOfUserGuild().has_value());
    }
}

TEST(QvSettingTest, ValuesOfTheWrongTypeAreAbsentOrEmpty)
{
    TestBundle bundle;
    bundle.writeSettings({ { "url", { { "3", 42 } } }, { "app-uuid", true }, { "version-user-guild", 2 } });
    EXPECT_EQ(QvSetting::url(), std::nullopt);
    EXPECT_EQ(QvSetting::appUUID(), "");
    // Unlike url() and appUUID(), this getter does not check the type and returns the stored
    // number 2 as it is.
    EXPECT_EQ(QvSetting::versionOfUserGuild(), 2) << "any value";
    bundle.writeSettings({ { "url", "http://127.0.0.1:1/" } });
    EXPECT_EQ(QvSetting::url(), std::nullopt) << "\"url\" must be a dictionary";
}

TEST(QvSettingTest, ShippedResourcesPointAtTheLocalStandInService)
{
    TestBundle bundle;
    NSBundle::mainBundle().setResourcePath(QV_APP_RESOURCES);
    EXPECT_EQ(NSBundle::mainBundle().bundleIdentifier(), "com.qv.merchant");
    EXPECT_EQ(NSBundle::mainBundle().objectForInfoDictionaryKey(kCFBundleVersionKey), "1.0.0.3");
    EXPECT_EQ(NSBundle::mainBundle().objectForInfoDictionaryKey(kCFBundleShortVersionStringKey), "1.0");
    EXPECT_EQ(QvSetting::url(), "http://127.0.0.1:18080/");
    EXPECT_EQ(QvSetting::appUUID().size(), 36u);
}

} // namespace
