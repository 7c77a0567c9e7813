#pragma once
// The process's notification centre. Observers are blocks (kept until their token is removed)
// or targets with a callback (held weakly: a target that is gone is skipped and forgotten).
//
// Delivery: target callbacks and blocks without a queue run at once on the posting thread; a
// block given the main queue runs at once when the post is made on the main thread, and is
// handed to the main run loop otherwise. An empty name or object in a registration matches any.
// An observer removed during a post gets nothing more from it; one added during a post does not
// get that post.

#include "foundation/NSNotification.h"
#include "foundation/NSOperationQueue.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class NSNotificationCenter {
public:
    using Block = std::function<void(const NSNotification&)>;
    using Callback = std::function<void(NSObject& target, const NSNotification&)>;

    static NSNotificationCenter& defaultCenter();

    // Returns the token that removeObserver() takes.
    std::shared_ptr<NSObject> addObserverForName(const std::optional<NSNotificationName>& name,
        const std::shared_ptr<NSObject>& object, const std::shared_ptr<NSOperationQueue>& queue, Block block);

    void addObserver(const std::shared_ptr<NSObject>& target, Callback callback,
        const std::optional<NSNotificationName>& name, const std::shared_ptr<NSObject>& object);

    // The selector form: `selector` is a member of the target's class.
    template<typename T>
    void addObserver(const std::shared_ptr<T>& target, void (T::*selector)(const NSNotification&),
        const std::optional<NSNotificationName>& name, const std::shared_ptr<NSObject>& object)
    {
        addObserver(std::static_pointer_cast<NSObject>(target),
            [selector](NSObject& t, const NSNotification& note) { (static_cast<T&>(t).*selector)(note); },
            name, object);
    }

    // By identity, so a target may remove itself from its destructor. Takes a block's token too.
    void removeObserver(const NSObject* observer);
    void removeObserver(const std::shared_ptr<NSObject>& observer) { removeObserver(observer.get()); }
    void removeObserver(const NSObject* observer, const std::optional<NSNotificationName>& name,
        const std::shared_ptr<NSObject>& object);

    // Forgets every observer (between tests).
    void removeAllObservers();

    void postNotification(const NSNotification& notification);
    void postNotificationName(const NSNotificationName& name, const std::shared_ptr<NSObject>& object = nullptr,
        NSNotificationUserInfo userInfo = {});

private:
    struct Entry;
    NSNotificationCenter() = default;

    std::mutex m_mutex;
    std::vector<std::shared_ptr<Entry>> m_entries;
};
