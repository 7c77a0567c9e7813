#pragma once
// Property lists (XML or binary) as JSON values, read and written with libplist.
//
// Mapping: dict -> object, array -> array, string -> string, integer -> number (negative ones
// kept signed), real -> number, bool -> boolean, data -> binary, date -> ISO 8601 text in UTC
// ("2001-01-01T00:00:00Z"), uid -> number. Writing maps back the same way (text stays text);
// a null anywhere in the value can't be written. Malformed or missing input gives an empty
// optional, never a crash.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

enum NSPropertyListFormat {
    NSPropertyListXMLFormat_v1_0,
    NSPropertyListBinaryFormat_v1_0,
};

class NSPropertyListSerialization {
public:
    static std::optional<nlohmann::json> propertyListWithData(const std::string& data);
    static std::optional<nlohmann::json> propertyListWithContentsOfFile(const std::string& path);

    static std::optional<std::string> dataWithPropertyList(const nlohmann::json& plist,
        NSPropertyListFormat format = NSPropertyListXMLFormat_v1_0);
    // Writes the whole file (see NSFileManager::createFileAtPath for `permissions`).
    static bool writePropertyList(const nlohmann::json& plist, const std::string& path,
        NSPropertyListFormat format = NSPropertyListXMLFormat_v1_0, std::optional<unsigned> permissions = std::nullopt);
};
