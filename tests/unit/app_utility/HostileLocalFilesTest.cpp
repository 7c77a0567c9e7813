// The three property lists the application reads (the keychain's store, the settings resource
// and Info.plist), each replaced by a list nested or shared beyond the reader's bounds, or by
// something that is no regular file: each is refused at once with a log line and read as it
// is when damaged.

#include "QvKit/QvUtility.h"
#include "Storage/QvSetting.h"

#include "foundation/KeychainItemWrapper.h"
#include "foundation/NSBundle.h"
#include "foundation/NSFileManager.h"

#include "CraftedFiles.h"
#include "TestBundle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <variant>

namespace {

// Pairs a label for the trace with what is put at a path: either the bytes of a file, or a kind of
// entry that is no regular file, which crafted::plant makes.
struct PlantedList {
    const char* name;
    std::variant<std::string, crafted::NotAFile> what;
};

// Builds the list again on each call: three crafted property lists that go past the reader's
// nesting or sharing bounds, then one entry for each crafted::kNotAFile kind, named by
// crafted::nameOf.
std::vector<PlantedList> plantedLists()
{
    std::vector<PlantedList> lists = {
        { "binary list 100,000 deep", crafted::binaryArrayChain(100000) },
        { "XML list 200,000 deep (3 MB)", crafted::xmlArrayNest(200000) },
        { "binary list of 23 arrays each holding the next twice", crafted::binaryArrayChain(23, 2) },
    };
    for (auto kind : crafted::kNotAFile)
        lists.push_back({ crafted::nameOf(kind), kind });
    return lists;
}

void plantList(const PlantedList& list, const std::string& path)
{
    // Whatever is at the path is removed first, so the bytes are written into a new regular file.
    if (auto* bytes = std::get_if<std::string>(&list.what)) {
        std::filesystem::remove(path);
        // ASSERT_TRUE in a helper that returns void only leaves the helper; the test goes on
        // unless the caller checks for a fatal failure.
        ASSERT_TRUE(NSFileManager::defaultManager().createFileAtPath(path, *bytes));
    } else {
        ASSERT_TRUE(crafted::plant(std::get<crafted::NotAFile>(list.what), path));
    }
}

TEST(HostileLocalFilesTest, EachPropertyListRefusesWhatItCanNotSafelyReadAsItRefusesADamagedOne)
{
    // path gives where a list is put for a bundle, readAndCheck reads it as the application does
    // with its own expectations, and logLine is a piece of text that stderr must hold afterwards.
    struct Target {
        const char* name;
        std::function<std::string(TestBundle&)> path;
        // Reads the file as the application does and checks the outcome of a damaged one.
        std::function<void(TestBundle&)> readAndCheck;
        const char* logLine;
    };
    // Captured by reference by the keychain check and set before each planting, so a case can
    // require an identifier different from the one held before the store was replaced.
    std::string previousId;
    const Target targets[] = {
        { "keychain store", [](TestBundle&) { return KeychainItemWrapper::storePath(); },
            [&previousId](TestBundle&) {
                const std::string id = QvUtility::getDeviceId();
                // 36 characters is the length of a UUID in text with its four hyphens.
                EXPECT_EQ(id.size(), 36u) << "a new device identifier: " << id;
                EXPECT_NE(id, previousId);
                // symlink_status does not follow a planted link, so this requires a regular file
                // at the store path after the read, that is, the store was written again.
                EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(KeychainItemWrapper::storePath())))
                    << "the store is replaced";
                EXPECT_EQ(QvUtility::getDeviceId(), id) << "and kept";
                previousId = id;
            },
            "keychain: unreadable store" },
        { "settings resource", [](TestBundle& bundle) { return bundle.resourcePath() + "/setting.plist"; },
            [](TestBundle&) {
                EXPECT_EQ(QvSetting::url(), std::nullopt) << "read as absent";
                EXPECT_EQ(QvSetting::appUUID(), "");
            },
            "setting: " },
        { "Info.plist", [](TestBundle& bundle) { return bundle.resourcePath() + "/Info.plist"; },
            [](TestBundle& bundle) {
                // Points mainBundle at this bundle's resource folder, so infoDictionary reads the
                // planted Info.plist.
                NSBundle::mainBundle().setResourcePath(bundle.resourcePath());
                EXPECT_EQ(NSBundle::mainBundle().infoDictionary(), nlohmann::json::object());
                EXPECT_EQ(NSBundle::mainBundle().bundleIdentifier(), std::nullopt);
            },
            "bundle: " },
    };
    for (const auto& target : targets) {
        // One new TestBundle per target and list, so nothing planted in one case carries into the
        // next.
        for (const auto& list : plantedLists()) {
            SCOPED_TRACE(std::string(target.name) + " as " + list.name);
            TestBundle bundle;
            // Taken before planting, so the keychain check compares the new identifier with the
            // one the store held.
            previousId = QvUtility::getDeviceId();
            plantList(list, target.path(bundle));
            // The capture covers only the read, so only the lines the read logs count toward the
            // checks below.
            testing::internal::CaptureStderr();
            target.readAndCheck(bundle);
            const std::string log = testing::internal::GetCapturedStderr();
            EXPECT_NE(log.find(target.logLine), std::string::npos) << log;
            // Entries that are no regular file must also log "file refused: " on top of the
            // target's own line, while damaged regular files need only the target's line.
            if (std::holds_alternative<crafted::NotAFile>(list.what)) {
                EXPECT_NE(log.find("file refused: "), std::string::npos) << log;
            }
        }
    }
}

} // namespace
