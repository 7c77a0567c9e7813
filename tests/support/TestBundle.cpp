/*
 * Builds each test's temporary bundle. The constructor creates root/resources and root/home, links
 * the application's resources except the two plists, points the home folder and main bundle at the
 * new folders, and writes default settings and Info.plist. The destructor restores the previous
 * resource path, clears the home folder and deletes the tree. writeInfo also resets the bundle's
 * resource path, so the bundle rereads the new dictionary.
 */
#include "TestBundle.h"

#include "foundation/NSBundle.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSPathUtilities.h"
#include "foundation/NSPropertyListSerialization.h"
#include "foundation/UIDevice.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

TestBundle::TestBundle(const std::string& baseAddress)
{
    std::string pattern = NSTemporaryDirectory() + "qvtest-XXXXXX";
    // mkdtemp fills in the trailing XXXXXX in place and creates the folder, so pattern then holds
    // its real path; a failure throws before any global state changes.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("TestBundle: no temporary folder");
    m_root = pattern;
    m_resources = m_root + "/resources";
    m_home = m_root + "/home";
    fs::create_directories(m_resources);
    fs::create_directories(m_home);

    // The application's other resources (storyboards, images) stay where they are.
#ifdef QV_APP_RESOURCES
    std::error_code ec;
    // The error-code forms never throw, so a missing resources folder or a failed link leaves
    // fewer entries instead of ending the test.
    for (const auto& entry : fs::directory_iterator(QV_APP_RESOURCES, ec)) {
        const std::string name = entry.path().filename().string();
        // These two are skipped because writeSettings and writeInfo write the test's own files
        // under these names.
        if (name == "Info.plist" || name == "setting.plist")
            continue;
        fs::create_symlink(entry.path(), m_resources + "/" + name, ec);
    }
#endif

    // Saved before writeInfo replaces the resource path, so the destructor can restore it.
    m_previousResources = NSBundle::mainBundle().resourcePath();
    NSSetHomeDirectory(m_home);
    UIDevice::currentDevice().reset();
    // Settings are written first; writeInfo then sets the resource path, which makes the bundle
    // read the new Info.plist.
    writeSettings(settings(baseAddress));
    writeInfo(info());
}

TestBundle::~TestBundle()
{
    NSBundle::mainBundle().setResourcePath(m_previousResources);
    NSSetHomeDirectory("");
    UIDevice::currentDevice().reset();
    std::error_code ec;
    // The error-code overload keeps the destructor from throwing when removal fails.
    fs::remove_all(m_root, ec);
}

nlohmann::json TestBundle::info(const std::string& bundleVersion)
{
    return {
        { "CFBundleIdentifier", kBundleIdentifier },
        { "CFBundleName", "QvMerchant" },
        { "CFBundleShortVersionString", "1.0" },
        { "CFBundleVersion", bundleVersion },
    };
}

nlohmann::json TestBundle::settings(const std::string& baseAddress)
{
    return {
        { "url", { { "3", baseAddress } } },
        { "app-uuid", kAppUUID },
        { "version-user-guild", "1.0" },
    };
}

void TestBundle::writeInfo(const nlohmann::json& info)
{
    if (!NSPropertyListSerialization::writePropertyList(info, m_resources + "/Info.plist"))
        throw std::runtime_error("TestBundle: Info.plist not written");
    // Setting the folder again drops the bundle's copy of the old dictionary.
    NSBundle::mainBundle().setResourcePath(m_resources);
}

void TestBundle::writeSettings(const nlohmann::json& settings)
{
    if (!NSPropertyListSerialization::writePropertyList(settings, m_resources + "/setting.plist"))
        throw std::runtime_error("TestBundle: setting.plist not written");
}

void TestBundle::removeSettings()
{
    // Unlike the two writers, this reports nothing when the file cannot be removed.
    NSFileManager::defaultManager().removeItemAtPath(m_resources + "/setting.plist");
}
