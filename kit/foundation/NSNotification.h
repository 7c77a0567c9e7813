#pragma once
// A notification as observers receive it: its name, the object that posted it (or none) and a
// dictionary of details.

#include "foundation/NSObject.h"

#include <any>
#include <map>
#include <memory>
#include <string>

using NSNotificationName = std::string;
using NSNotificationUserInfo = std::map<std::string, std::any>;

class NSNotification {
public:
    NSNotification(NSNotificationName name, std::shared_ptr<NSObject> object = nullptr,
        NSNotificationUserInfo userInfo = {})
        : m_name(std::move(name))
        , m_object(std::move(object))
        , m_userInfo(std::move(userInfo))
    {
    }

    const NSNotificationName& name() const { return m_name; }
    const std::shared_ptr<NSObject>& object() const { return m_object; }
    const NSNotificationUserInfo& userInfo() const { return m_userInfo; }

    // The user-info value under `key` as a T, or a default T when it is missing or another type.
    template<typename T>
    T userInfoValue(const std::string& key) const
    {
        auto it = m_userInfo.find(key);
        if (it == m_userInfo.end())
            return T {};
        if (auto* value = std::any_cast<T>(&it->second))
            return *value;
        return T {};
    }

private:
    NSNotificationName m_name;
    std::shared_ptr<NSObject> m_object;
    NSNotificationUserInfo m_userInfo;
};
