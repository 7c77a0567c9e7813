/*
 * Keeps one item's text attributes in a property list shared by all items, keyed by access group
 * and then identifier. The constructor copies the item's string attributes into m_attributes.
 * Every change re-reads the whole store and replaces only this item, so items written by others
 * survive. Each read and write is done while holding a StoreTurn, an exclusive flock on a lock
 * file beside the store, and the folder (mode 0700) is made before that turn is taken.
 */
#include "foundation/KeychainItemWrapper.h"

#include "foundation/NSFileManager.h"
#include "foundation/NSLog.h"
#include "foundation/NSPathUtilities.h"
#include "foundation/NSPropertyListSerialization.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

std::string storeFolder()
{
    // This is the first Library folder of the user domain with Keychains appended; the store and
    // its lock file both live here.
    return NSSearchPathForDirectoriesInDomains(NSLibraryDirectory, NSUserDomainMask, true).front() + "/Keychains";
}

// The store: { access group ("" for none): { identifier: { attribute: text } } }.
nlohmann::json readStore()
{
    const std::string path = KeychainItemWrapper::storePath();
    // No file yet means an empty store, not an error.
    if (!NSFileManager::defaultManager().fileExistsAtPath(path))
        return nlohmann::json::object();
    auto store = NSPropertyListSerialization::propertyListWithContentsOfFile(path);
    // Anything but a dictionary at the top is treated as empty, so the next save overwrites it.
    if (!store || !store->is_object()) {
        NSLog("keychain: unreadable store %@ is replaced", path);
        return nlohmann::json::object();
    }
    return *store;
}

// The store held for one read and write against other processes on the same home. Waits a
// bounded time: a holder that stopped must not stop this process; then it goes on (logged).
class StoreTurn {
public:
    StoreTurn()
    {
        const std::string path = KeychainItemWrapper::lockPath();
        // With O_NOFOLLOW, a link planted at the lock's name makes the open fail instead of being
        // followed.
        m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd < 0) {
            NSLog("keychain: %@ can't be opened (%@); the store is used without waiting for its turn", path, std::strerror(errno));
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // Non-blocking attempts repeat every 5 ms until the 2 s deadline, about 400 tries; the
        // lock goes away when m_fd is closed in the destructor.
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            // Any error other than contention or an interruption ends the wait at once.
            if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > deadline) {
                NSLog("keychain: no turn at the store (%@); it is used without one", std::string(errno == EWOULDBLOCK ? "another process holds it" : std::strerror(errno)));
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~StoreTurn()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    StoreTurn(const StoreTurn&) = delete;
    StoreTurn& operator=(const StoreTurn&) = delete;

private:
    int m_fd { -1 };
};

} // namespace

KeychainItemWrapper::KeychainItemWrapper(std::string identifier, std::optional<std::string> accessGroup)
    : m_identifier(std::move(identifier))
    , m_accessGroup(accessGroup.value_or(std::string()))
{
    // Groups or items that are not objects, and attribute values that are not strings, are
    // skipped, leaving the item empty or partial.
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

std::string KeychainItemWrapper::lockPath()
{
    return storeFolder() + "/keychain.lock";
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

std::string KeychainItemWrapper::addObjectIfAbsent(const std::string& value, const std::string& key)
{
    // Without the folder no turn can be taken, so the value is kept in memory and save() fails
    // again, logging the reason.
    if (!NSFileManager::defaultManager().createDirectoryAtPath(storeFolder(), true, 0700)) {
        m_attributes[key] = value;
        save(); // says why it can't
        return value;
    }
    StoreTurn turn;
    // What another process stored since this item was loaded wins.
    nlohmann::json store = readStore();
    auto group = store.find(m_accessGroup);
    if (group != store.end() && group->is_object()) {
        auto item = group->find(m_identifier);
        if (item != group->end() && item->is_object()) {
            auto stored = item->find(key);
            // An empty stored value counts as absent and is overwritten by `value`.
            if (stored != item->end() && stored->is_string() && !stored->get_ref<const std::string&>().empty()) {
                m_attributes[key] = *stored;
                return stored->get<std::string>();
            }
        }
    }
    m_attributes[key] = value;
    // The turn taken above is still held; save() would open the lock file again and wait on this
    // process's own lock.
    saveHoldingTheStore();
    return value;
}

bool KeychainItemWrapper::save()
{
    NSErrorPtr error;
    if (!NSFileManager::defaultManager().createDirectoryAtPath(storeFolder(), true, 0700, &error)) {
        NSLog("keychain: the item %@ is not stored: its folder %@ can't be made (%@)", m_identifier, storeFolder(),
            error ? error->localizedDescription : std::string("unknown reason"));
        return false;
    }
    StoreTurn turn;
    return saveHoldingTheStore();
}

bool KeychainItemWrapper::saveHoldingTheStore()
{
    // Other items may have changed since this one was loaded; only this item is replaced.
    nlohmann::json store = readStore();
    // operator[] creates a missing group, and a group that is not an object is replaced along with
    // whatever it held.
    nlohmann::json& group = store[m_accessGroup];
    if (!group.is_object())
        group = nlohmann::json::object();
    // m_attributes replaces the stored item whole; addObjectIfAbsent is the path that takes
    // another process's value first.
    group[m_identifier] = m_attributes;
    NSErrorPtr error;
    if (NSPropertyListSerialization::writePropertyList(store, storePath(), NSPropertyListXMLFormat_v1_0, 0600, &error))
        return true;
    NSLog("keychain: the item %@ is not stored in %@: %@", m_identifier, storePath(),
        error ? error->localizedDescription : std::string("unknown reason"));
    return false;
}
