/*
 * Resolves the application's home folder and builds the standard folders and the temporary folder
 * as paths. The home folder is either an override kept under a mutex or a default read from the
 * environment. No folder is created.
 */
#include "foundation/NSPathUtilities.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include <pwd.h>
#include <unistd.h>

namespace {

std::mutex& homeMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string& homeOverride()
{
    static std::string path;
    return path;
}

std::string defaultHome()
{
    // XDG_DATA_HOME counts only when it is an absolute path; a relative or empty value falls
    // through to HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::string(xdg) + "/qvmerchant";
    std::string user;
    if (const char* home = std::getenv("HOME"); home && *home)
        user = home;
    else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        user = pw->pw_dir;
    else
        user = "/tmp";
    return user + "/.local/share/qvmerchant";
}

} // namespace

std::string NSHomeDirectory()
{
    std::lock_guard lock(homeMutex());
    if (!homeOverride().empty())
        return homeOverride();
    // The environment is read afresh on each call, so a changed HOME takes effect whenever no
    // override is set.
    return defaultHome();
}

void NSSetHomeDirectory(const std::string& path)
{
    std::lock_guard lock(homeMutex());
    homeOverride() = path;
}

std::vector<std::string> NSSearchPathForDirectoriesInDomains(NSSearchPathDirectory directory,
    NSSearchPathDomainMask, bool)
{
    const std::string home = NSHomeDirectory();
    switch (directory) {
    case NSLibraryDirectory:
        return { home + "/Library" };
    case NSCachesDirectory:
        return { home + "/Library/Caches" };
    case NSDocumentDirectory:
        return { home + "/Documents" };
    }
    return {};
}

std::string NSCachesDirectoryPath()
{
    // front() relies on the caches case returning exactly one entry.
    return NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask, true).front();
}

std::string NSTemporaryDirectory()
{
    std::error_code ec;
    std::string dir = std::filesystem::temp_directory_path(ec).string();
    if (ec || dir.empty())
        dir = "/tmp";
    // Adds a trailing slash, so "/tmp" becomes "/tmp/" and callers can append a file name
    // directly.
    if (dir.back() != '/')
        dir += '/';
    return dir;
}
