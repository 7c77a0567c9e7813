#pragma once
// The application's bundle: its resources folder and its information dictionary (the resource
// "Info" of type "plist"). The kit can't know where the application's resources are, so the
// application (or a test) sets the folder at start with setResourcePath().

#include <nlohmann/json.hpp>

#include <mutex>
#include <optional>
#include <string>

inline const std::string kCFBundleIdentifierKey = "CFBundleIdentifier";
inline const std::string kCFBundleVersionKey = "CFBundleVersion";
inline const std::string kCFBundleShortVersionStringKey = "CFBundleShortVersionString";

class NSBundle {
public:
    static NSBundle& mainBundle();

    void setResourcePath(const std::string& path);
    std::string resourcePath() const;

    // The path of resources/name.type when that file exists; a `type` that is empty names the
    // file `name` itself. Names that would leave the resources folder find nothing.
    std::optional<std::string> pathForResource(const std::string& name, const std::string& type) const;

    // The information dictionary, read once per resource folder; an empty object when the
    // folder has no readable Info.plist.
    nlohmann::json infoDictionary() const;
    std::optional<nlohmann::json> objectForInfoDictionaryKey(const std::string& key) const;
    // kCFBundleIdentifierKey's text, when it is text.
    std::optional<std::string> bundleIdentifier() const;

private:
    NSBundle() = default;

    mutable std::mutex m_mutex;
    std::string m_resourcePath;
    mutable std::optional<nlohmann::json> m_info;
};
