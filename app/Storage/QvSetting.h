#pragma once
// The settings file: the resource "setting" of type "plist". Every call reads it afresh.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

class QvSetting {
public:
    // The merchant service's base address for this build: the "url" entry whose key is the
    // fourth number of the build version. Empty text when the build version has no such
    // number; absent when there is no entry for it (or no readable settings file).
    static std::optional<std::string> url();
    // "app-uuid", or empty text.
    static std::string appUUID();
    // "version-user-guild", whatever its type, or absent.
    static std::optional<nlohmann::json> versionOfUserGuild();
};
