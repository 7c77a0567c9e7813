#include "foundation/KeychainItemWrapper.h"

#include "foundation/NSFileManager.h"
#include "foundation/NSLog.h"
#include "foundation/NSPathUtilities.h"
#include "foundation/NSPropertyListSerialization.h"

namespace {

std::string storeFolder()
{
    return NSSearchPathForDirectoriesInDomains(NSLibraryDirectory, NSUserDomainMask, true).front() + "/Keychains";
}

// The store: { access group ("" for none): { identifier: { attribute: text } } }.
nlohmann::json readStore()
{
    const std::string path = KeychainItemWrapper::storePath();
    if (!NSFileManager::defaultManager().fileExistsAtPath(path))
        return nlohmann::json::object();
    auto store = NSPropertyListSerialization::propertyListWithContentsOfFile(path);
    if (!store || !store->is_object()) {
        NSLog("keychain: unreadable store %@ is replaced", path);
        return nlohmann::json::object();
    }
    return *store;
}

} // namespace

KeychainItemWrapper::KeychainItemWrapper(std::string identifier, std::optional<std::string> accessGroup)
    : m_identifier(std::move(identifier))
    , m_accessGroup(accessGroup.value_or(std::string()))
{
    nlohmann::json store = readStore();
    auto group = store.find(m_accessGroup);
    if (group == store.end() || !group->is_object())
        return;
    auto item = group->find(m_identifier);
    if (item == group->end() || !item->is_object())
        return;
    for (const auto& [key, value] : item->items()) {
        if (value.is_string())
            m_attributes[key] = value;
    }
}

std::string KeychainItemWrapper::storePath()
{
    return storeFolder() + "/keychain.plist";
}

std::optional<std::string> KeychainItemWrapper::objectForKey(const std::string& key) const
{
    auto it = m_attributes.find(key);
    if (it == m_attributes.end())
        return std::nullopt;
    return it->get<std::string>();
}

bool KeychainItemWrapper::setObject(const std::string& value, const std::string& key)
{
    m_attributes[key] = value;
    return save();
}

bool KeychainItemWrapper::resetKeychainItem()
{
    m_attributes = nlohmann::json::object();
    return save();
}

bool KeychainItemWrapper::save()
{
    auto& files = NSFileManager::defaultManager();
    if (!files.createDirectoryAtPath(storeFolder(), true, 0700))
        return false;
    // Other items may have changed since this one was loaded; only this item is replaced.
    nlohmann::json store = readStore();
    nlohmann::json& group = store[m_accessGroup];
    if (!group.is_object())
        group = nlohmann::json::object();
    group[m_identifier] = m_attributes;
    return NSPropertyListSerialization::writePropertyList(store, storePath(), NSPropertyListXMLFormat_v1_0, 0600);
}
