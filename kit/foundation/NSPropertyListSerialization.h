#pragma once
// Property lists (XML or binary) as JSON values, read and written with libplist.
//
// Mapping: dict -> object, array -> array, string -> string, integer -> number (negative ones
// kept signed), real -> number, bool -> boolean, data -> binary, date -> ISO 8601 text in UTC
// ("2001-01-01T00:00:00Z"), uid -> number. Writing maps back the same way (text stays text);
// a null anywhere in the value can't be written. Malformed or missing input gives an empty
// optional, never a crash. A list nested deeper than 256 levels, or a binary one whose arrays or
// dictionaries are reached more than once, is refused before it is parsed; a file is read only
// when it is a regular one of at most kMaxPropertyListFileLength bytes.

#include "foundation/NSError.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>

// Settings, the keychain's store and Info.plist are a few kilobytes; this leaves room to spare.
inline constexpr std::size_t kMaxPropertyListFileLength = 4u << 20;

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
    // Writes the whole file (see NSFileManager::createFileAtPath for `permissions`); the reason
    // of a failure in `error`.
    static bool writePropertyList(const nlohmann::json& plist, const std::string& path,
        NSPropertyListFormat format = NSPropertyListXMLFormat_v1_0, std::optional<unsigned> permissions = std::nullopt,
        NSErrorPtr* error = nullptr);
};
