/*
 * Holds the application's resource folder and a cached copy of its Info.plist, both guarded by one
 * mutex. setResourcePath() normalises the folder and drops the cache. infoDictionary() reads the
 * plist through pathForResource() on first use and caches it for that folder, and the key lookups
 * below read from that dictionary.
 */
#include "foundation/NSBundle.h"

#include "foundation/NSFileManager.h"
#include "foundation/NSLog.h"
#include "foundation/NSPropertyListSerialization.h"

NSBundle& NSBundle::mainBundle()
{
    static NSBundle bundle;
    return bundle;
}

void NSBundle::setResourcePath(const std::string& path)
{
    std::lock_guard lock(m_mutex);
    m_resourcePath = path;
    // Trailing slashes are dropped but a lone root is kept: "/res//" becomes "/res", while "/"
    // stays "/".
    while (m_resourcePath.size() > 1 && m_resourcePath.back() == '/')
        m_resourcePath.pop_back();
    m_info.reset();
}

std::string NSBundle::resourcePath() const
{
    std::lock_guard lock(m_mutex);
    return m_resourcePath;
}

std::optional<std::string> NSBundle::pathForResource(const std::string& name, const std::string& type) const
{
    // Rejecting a slash, a NUL, "." and ".." keeps the joined path one level inside the folder.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == ".."
        || type.find('/') != std::string::npos || name.find('\0') != std::string::npos
        || type.find('\0') != std::string::npos)
        return std::nullopt;
    const std::string folder = resourcePath();
    if (folder.empty())
        return std::nullopt;
    std::string path = folder + "/" + name;
    if (!type.empty())
        path += "." + type;
    if (!NSFileManager::defaultManager().fileExistsAtPath(path))
        return std::nullopt;
    return path;
}

nlohmann::json NSBundle::infoDictionary() const
{
    std::string folder;
    {
        std::lock_guard lock(m_mutex);
        if (m_info)
            return *m_info;
        folder = m_resourcePath;
    }
    // The lock was released before this read because pathForResource() takes it again through
    // resourcePath(), and std::mutex is not recursive.
    nlohmann::json info = nlohmann::json::object();
    if (auto path = pathForResource("Info", "plist")) {
        auto plist = NSPropertyListSerialization::propertyListWithContentsOfFile(*path);
        if (plist && plist->is_object())
            info = std::move(*plist);
        else
            NSLog("bundle: %@ is not a property list dictionary; the information dictionary is empty", *path);
    }
    std::lock_guard lock(m_mutex);
    // A folder changed meanwhile makes this reading stale; the next call reads afresh.
    if (m_resourcePath == folder)
        m_info = info;
    return info;
}

std::optional<nlohmann::json> NSBundle::objectForInfoDictionaryKey(const std::string& key) const
{
    nlohmann::json info = infoDictionary();
    auto it = info.find(key);
    if (it == info.end())
        return std::nullopt;
    return *it;
}

std::optional<std::string> NSBundle::bundleIdentifier() const
{
    auto value = objectForInfoDictionaryKey(kCFBundleIdentifierKey);
    if (!value || !value->is_string())
        return std::nullopt;
    return value->get<std::string>();
}
