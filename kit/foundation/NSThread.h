#pragma once
// The calling thread as an object, with its per-thread dictionary: values that belong to one
// thread (a date formatter per logging thread), released when the thread ends.

#include "foundation/NSObject.h"

#include <memory>
#include <string>
#include <unordered_map>

class NSThread {
public:
    using Dictionary = std::unordered_map<std::string, std::shared_ptr<NSObject>>;

    static NSThread& currentThread();

    // Only the owning thread touches it, so it needs no lock.
    Dictionary& threadDictionary() { return m_threadDictionary; }

    NSThread(const NSThread&) = delete;
    NSThread& operator=(const NSThread&) = delete;

private:
    NSThread() = default;
    Dictionary m_threadDictionary;
};
