/*
 * Keeps every registration as a shared Entry in one mutex-guarded list, and delivers each post
 * from a snapshot taken under that lock, so callbacks run with the lock released. A block
 * registration owns a private token object whose address identifies it for removal. A target
 * registration holds its target weakly and is pruned on the next post once the target has died.
 * Removal marks entries removed before dropping them, and delivery checks that flag before each
 * call.
 */
#include "foundation/NSNotificationCenter.h"

#include "foundation/RunLoop.h"

#include <algorithm>
#include <atomic>

namespace {

struct ObserverToken : NSObject {
    std::string className() const override { return "__NSObserver"; }
};

// Compares control blocks, not addresses: an entry whose object has died does not match a new
// object later made at the same address.
bool sameOwner(const std::weak_ptr<NSObject>& a, const std::shared_ptr<NSObject>& b)
{
    return !a.owner_before(b) && !b.owner_before(a);
}

} // namespace

struct NSNotificationCenter::Entry {
    const NSObject* observer { nullptr };
    std::shared_ptr<NSObject> token; // blocks: the centre keeps the token until it is removed
    std::weak_ptr<NSObject> target; // targets: held weakly
    bool isTarget { false };
    std::optional<NSNotificationName> name;
    std::weak_ptr<NSObject> object;
    bool hasObject { false };
    std::shared_ptr<NSOperationQueue> queue;
    Block block;
    Callback callback;
    // Atomic because it is set under the lock but read by delivery without it, on the posting
    // thread or on a queue.
    std::atomic<bool> removed { false };

    bool matches(const NSNotificationName& postedName, const std::shared_ptr<NSObject>& postedObject) const
    {
        if (name && *name != postedName)
            return false;
        if (hasObject && (!postedObject || !sameOwner(object, postedObject)))
            return false;
        return true;
    }

    // The removal filter: here an empty filter name or object matches any entry, but a given name
    // removes only entries registered for that name, so removing "A" leaves in place an observer
    // registered for every name.
    bool matchesFilter(const std::optional<NSNotificationName>& n, const std::shared_ptr<NSObject>& o) const
    {
        if (n && (!name || *name != *n))
            return false;
        if (o && (!hasObject || !sameOwner(object, o)))
            return false;
        return true;
    }
};

NSNotificationCenter& NSNotificationCenter::defaultCenter()
{
    // Built on first use and never deleted, so it stays usable from destructors that run at exit.
    static NSNotificationCenter* center = new NSNotificationCenter();
    return *center;
}

std::shared_ptr<NSObject> NSNotificationCenter::addObserverForName(const std::optional<NSNotificationName>& name,
    const std::shared_ptr<NSObject>& object, const std::shared_ptr<NSOperationQueue>& queue, Block block)
{
    auto entry = std::make_shared<Entry>();
    entry->token = std::make_shared<ObserverToken>();
    // The token's address stands in as the observer, so removeObserver(token) finds this entry.
    entry->observer = entry->token.get();
    entry->name = name;
    entry->object = object;
    entry->hasObject = object != nullptr;
    entry->queue = queue;
    entry->block = std::move(block);
    std::lock_guard lock(m_mutex);
    m_entries.push_back(entry);
    return entry->token;
}

void NSNotificationCenter::addObserver(const std::shared_ptr<NSObject>& target, Callback callback,
    const std::optional<NSNotificationName>& name, const std::shared_ptr<NSObject>& object)
{
    if (!target || !callback)
        return;
    auto entry = std::make_shared<Entry>();
    entry->observer = target.get();
    entry->target = target;
    entry->isTarget = true;
    entry->name = name;
    entry->object = object;
    entry->hasObject = object != nullptr;
    entry->callback = std::move(callback);
    std::lock_guard lock(m_mutex);
    m_entries.push_back(entry);
}

void NSNotificationCenter::removeObserver(const NSObject* observer)
{
    removeObserver(observer, std::nullopt, nullptr);
}

void NSNotificationCenter::removeObserver(const NSObject* observer, const std::optional<NSNotificationName>& name,
    const std::shared_ptr<NSObject>& object)
{
    if (!observer)
        return;
    // Entries go out of the list under the lock; the blocks they hold are destroyed after it,
    // since a block's captures may remove observers themselves when they go.
    std::vector<std::shared_ptr<Entry>> gone;
    {
        std::lock_guard lock(m_mutex);
        // stable_partition keeps the remaining entries in registration order, which is the order
        // posts deliver them in.
        auto keep = std::stable_partition(m_entries.begin(), m_entries.end(), [&](const std::shared_ptr<Entry>& e) {
            return !(e->observer == observer && e->matchesFilter(name, object));
        });
        for (auto it = keep; it != m_entries.end(); ++it) {
            (*it)->removed = true;
            gone.push_back(std::move(*it));
        }
        m_entries.erase(keep, m_entries.end());
    }
}

void NSNotificationCenter::removeAllObservers()
{
    std::vector<std::shared_ptr<Entry>> gone;
    {
        std::lock_guard lock(m_mutex);
        for (auto& entry : m_entries)
            entry->removed = true;
        // Swapping moves the entries into `gone`, which is destroyed only after the lock is
        // released.
        gone.swap(m_entries);
    }
}

void NSNotificationCenter::postNotificationName(const NSNotificationName& name, const std::shared_ptr<NSObject>& object,
    NSNotificationUserInfo userInfo)
{
    postNotification(NSNotification(name, object, std::move(userInfo)));
}

void NSNotificationCenter::postNotification(const NSNotification& notification)
{
    std::vector<std::shared_ptr<Entry>> snapshot;
    std::vector<std::shared_ptr<Entry>> gone;
    {
        std::lock_guard lock(m_mutex);
        // Targets that are gone are forgotten here rather than in their destructors.
        std::vector<std::shared_ptr<Entry>> live;
        live.reserve(m_entries.size());
        for (auto& entry : m_entries) {
            if (entry->isTarget && entry->target.expired()) {
                entry->removed = true;
                gone.push_back(std::move(entry));
                continue;
            }
            if (entry->matches(notification.name(), notification.object()))
                snapshot.push_back(entry);
            live.push_back(std::move(entry));
        }
        m_entries = std::move(live);
    }
    // Read once, so every main-queue block in this post takes the same path.
    const bool onMain = RunLoop::main().isMainThread();
    for (const auto& entry : snapshot) {
        if (entry->removed)
            continue;
        if (entry->isTarget) {
            // The target may have died after the snapshot was taken; lock() then fails and the
            // callback is skipped.
            if (auto target = entry->target.lock())
                entry->callback(*target, notification);
            continue;
        }
        if (!entry->block)
            continue;
        if (!entry->queue || (entry->queue == NSOperationQueue::mainQueue() && onMain)) {
            entry->block(notification);
            continue;
        }
        // The operation holds the entry and a copy of the notification, so both outlive this call;
        // the removed flag is checked again when it runs.
        entry->queue->addOperationWithBlock([entry, notification] {
            if (!entry->removed)
                entry->block(notification);
        });
    }
}
