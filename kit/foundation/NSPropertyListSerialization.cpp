#include "foundation/NSPropertyListSerialization.h"

#include "foundation/NSFileManager.h"

#include <plist/plist.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <vector>

namespace {

struct PlistDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

struct MallocDeleter {
    void operator()(char* p) const { std::free(p); }
};
using MallocString = std::unique_ptr<char, MallocDeleter>;

// Property lists count seconds from 2001-01-01 00:00:00 UTC.
constexpr std::int64_t kAppleEpochOffset = 978307200;

// Nesting deeper than this is not a settings file; refusing it keeps recursion bounded.
constexpr int kMaxDepth = 256;

std::string dateText(std::int32_t sec)
{
    std::time_t t = static_cast<std::time_t>(kAppleEpochOffset + sec);
    std::tm tm {};
    if (!gmtime_r(&t, &tm))
        return {};
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buffer;
}

std::uint64_t bigEndian(const unsigned char* bytes, std::size_t length)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < length; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// Whether some text in the list holds a NUL. The library ends the process (an assertion) when it
// hands out a dictionary key that holds one, and it has no accessor for a key's length, so the
// bytes are looked at before it sees them. XML can't hold a NUL at all (and the library refuses
// "&#0;"); in the binary format every string object, keys included, is looked at. Whatever does
// not add up here is left to the library, which refuses it.
bool textHoldsNul(const std::string& data)
{
    constexpr std::size_t kTrailer = 32;
    if (data.compare(0, 8, "bplist00") != 0)
        return data.find('\0') != std::string::npos;
    if (data.size() < 8 + kTrailer)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    const std::size_t size = data.size();
    const unsigned char* trailer = bytes + size - kTrailer;
    const std::size_t offsetSize = trailer[6];
    const std::uint64_t objects = bigEndian(trailer + 8, 8);
    const std::uint64_t table = bigEndian(trailer + 24, 8);
    if (offsetSize < 1 || offsetSize > 8 || table >= size || objects > (size - table) / offsetSize)
        return false;
    for (std::uint64_t i = 0; i < objects; ++i) {
        std::uint64_t at = bigEndian(bytes + table + i * offsetSize, offsetSize);
        if (at >= size)
            continue;
        const unsigned type = bytes[at] >> 4;
        std::uint64_t count = bytes[at] & 0x0F;
        std::uint64_t start = at + 1;
        // 0x5: ASCII, 0x6: UTF-16 (big-endian units), 0x7: UTF-8.
        if (type < 0x5 || type > 0x7)
            continue;
        if (count == 0x0F) {
            if (start >= size || (bytes[start] >> 4) != 0x1)
                continue;
            const std::size_t lengthSize = std::size_t { 1 } << (bytes[start] & 0x0F);
            if (lengthSize > 8 || lengthSize > size - start - 1)
                continue;
            count = bigEndian(bytes + start + 1, lengthSize);
            start += 1 + lengthSize;
        }
        const std::size_t unit = type == 0x6 ? 2 : 1;
        if (start > size || count > (size - start) / unit)
            continue;
        for (std::uint64_t c = 0; c < count; ++c) {
            const unsigned char* u = bytes + start + c * unit;
            if (u[0] == 0 && (unit == 1 || u[1] == 0))
                return true;
        }
    }
    return false;
}

// The binary format's trailer: the last 32 bytes of the file.
struct BinaryTrailer {
    std::size_t offsetSize { 0 };
    std::size_t refSize { 0 };
    std::uint64_t objects { 0 };
    std::uint64_t top { 0 };
    std::uint64_t table { 0 };
};

std::optional<BinaryTrailer> binaryTrailer(const unsigned char* bytes, std::size_t size)
{
    constexpr std::size_t kTrailer = 32;
    if (size < 8 + kTrailer)
        return std::nullopt;
    const unsigned char* trailer = bytes + size - kTrailer;
    BinaryTrailer t;
    t.offsetSize = trailer[6];
    t.refSize = trailer[7];
    t.objects = bigEndian(trailer + 8, 8);
    t.top = bigEndian(trailer + 16, 8);
    t.table = bigEndian(trailer + 24, 8);
    if (t.offsetSize < 1 || t.offsetSize > 8 || t.refSize < 1 || t.refSize > 8 || t.table >= size
        || t.objects > (size - t.table) / t.offsetSize || t.top >= t.objects)
        return std::nullopt;
    return t;
}

// Whether the binary list is a tree no deeper than kMaxDepth: walked with a stack of our own
// (the library's reader recurses once per level, and a list nested deep enough overflows the
// process's stack), and with every array, set and dictionary reached at most once (the library
// copies a shared object at each place that refers to it, so a chain of arrays that each hold
// the next twice grows to gigabytes from a few hundred bytes). Text, numbers and data may be
// shared, as writers share equal ones: each place costs one copy, bounded by the file's size.
// What does not add up (a reference or an offset outside the file) is refused as well.
bool binaryListIsBoundedTree(const std::string& data)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    const std::size_t size = data.size();
    auto trailer = binaryTrailer(bytes, size);
    if (!trailer)
        return false;
    const BinaryTrailer& t = *trailer;
    std::vector<bool> reached(static_cast<std::size_t>(t.objects), false);
    struct Pending {
        std::uint64_t object;
        int depth;
    };
    std::vector<Pending> stack { { t.top, 0 } };
    while (!stack.empty()) {
        const Pending next = stack.back();
        stack.pop_back();
        if (next.object >= t.objects || next.depth > kMaxDepth)
            return false;
        const std::uint64_t at = bigEndian(bytes + t.table + next.object * t.offsetSize, t.offsetSize);
        if (at < 8 || at >= t.table)
            return false;
        const unsigned type = bytes[at] >> 4;
        // 0xA: array, 0xC: set, 0xD: dictionary (keys' references, then values').
        if (type != 0xA && type != 0xC && type != 0xD)
            continue;
        if (reached[static_cast<std::size_t>(next.object)])
            return false;
        reached[static_cast<std::size_t>(next.object)] = true;
        std::uint64_t count = bytes[at] & 0x0F;
        std::uint64_t start = at + 1;
        if (count == 0x0F) {
            if (start >= size || (bytes[start] >> 4) != 0x1 || (bytes[start] & 0x0F) > 3)
                return false;
            const std::size_t lengthSize = std::size_t { 1 } << (bytes[start] & 0x0F);
            if (lengthSize > size - start - 1)
                return false;
            count = bigEndian(bytes + start + 1, lengthSize);
            start += 1 + lengthSize;
        }
        if (type == 0xD) {
            if (count > std::numeric_limits<std::uint64_t>::max() / 2)
                return false;
            count *= 2;
        }
        if (start > size || count > (size - start) / t.refSize)
            return false;
        for (std::uint64_t i = 0; i < count; ++i)
            stack.push_back({ bigEndian(bytes + start + i * t.refSize, t.refSize), next.depth + 1 });
    }
    return true;
}

// Whether the XML list's elements nest no deeper than `bound`, counted without recursion.
// Comments, character data, declarations and quoted attribute values are stepped over, so that
// no "</dict>" hidden in them lowers the count. Which quotes hide a '>' and whether brackets in
// a declaration do is the library's own reading, not known here: the caller measures under each
// reading and takes the deepest.
bool xmlDepthWithin(const std::string& data, std::size_t bound, bool doubleQuotes, bool singleQuotes,
    bool bracketsInDeclarations)
{
    std::size_t depth = 0;
    std::size_t i = 0;
    const std::size_t size = data.size();
    auto skipPast = [&](const char* end) {
        const std::size_t found = data.find(end, i);
        i = found == std::string::npos ? size : found + std::strlen(end);
    };
    while (i < size) {
        i = data.find('<', i);
        if (i == std::string::npos)
            break;
        if (data.compare(i, 4, "<!--") == 0) {
            i += 4;
            skipPast("-->");
            continue;
        }
        if (data.compare(i, 9, "<![CDATA[") == 0) {
            i += 9;
            skipPast("]]>");
            continue;
        }
        if (data.compare(i, 2, "<?") == 0) {
            i += 2;
            skipPast("?>");
            continue;
        }
        if (data.compare(i, 2, "<!") == 0) {
            int brackets = 0;
            for (i += 2; i < size; ++i) {
                if (bracketsInDeclarations && data[i] == '[')
                    ++brackets;
                else if (bracketsInDeclarations && data[i] == ']' && brackets > 0)
                    --brackets;
                else if (data[i] == '>' && brackets == 0)
                    break;
            }
            ++i;
            continue;
        }
        const bool closing = i + 1 < size && data[i + 1] == '/';
        char quote = 0;
        std::size_t end = i + 1;
        for (; end < size; ++end) {
            const char c = data[end];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if ((c == '"' && doubleQuotes) || (c == '\'' && singleQuotes)) {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
        if (end >= size)
            break;
        if (closing) {
            if (depth > 0)
                --depth;
        } else if (data[end - 1] != '/' && ++depth > bound) {
            return false;
        }
        i = end + 1;
    }
    return true;
}

// The list's own <plist> element and a leaf's element add two levels to its containers'.
bool xmlListIsShallow(const std::string& data)
{
    constexpr std::size_t kMaxElementDepth = kMaxDepth + 3;
    for (int reading = 0; reading < 8; ++reading) {
        if (!xmlDepthWithin(data, kMaxElementDepth, reading & 1, reading & 2, reading & 4))
            return false;
    }
    return true;
}

// Whether the library may be given the list: not deeper than the bound and, when binary, no
// object shared between containers.
bool isMeasuredSafe(const std::string& data)
{
    if (data.compare(0, 8, "bplist00") == 0)
        return binaryListIsBoundedTree(data);
    return xmlListIsShallow(data);
}

bool toJSON(plist_t node, nlohmann::json& out, int depth)
{
    if (!node || depth > kMaxDepth)
        return false;
    switch (plist_get_node_type(node)) {
    case PLIST_DICT: {
        out = nlohmann::json::object();
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        if (!it)
            return false;
        bool ok = true;
        for (;;) {
            char* rawKey = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &rawKey, &value);
            MallocString key(rawKey);
            if (!value)
                break;
            nlohmann::json child;
            if (!key || !toJSON(value, child, depth + 1)) {
                ok = false;
                break;
            }
            out[key.get()] = std::move(child);
        }
        std::free(it);
        return ok;
    }
    case PLIST_ARRAY: {
        out = nlohmann::json::array();
        uint32_t size = plist_array_get_size(node);
        for (uint32_t i = 0; i < size; ++i) {
            nlohmann::json child;
            if (!toJSON(plist_array_get_item(node, i), child, depth + 1))
                return false;
            out.push_back(std::move(child));
        }
        return true;
    }
    case PLIST_STRING: {
        // Counted, not as a C string: a binary list can hold a NUL inside a string, and the
        // library's C-string accessor asserts (ends the process) on one. No text of ours holds a
        // NUL, so such a list is refused as malformed.
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        if (!text || length == 0) {
            out = std::string();
            return true;
        }
        if (std::memchr(text, '\0', length))
            return false;
        out = std::string(text, length);
        return true;
    }
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        out = value != 0;
        return true;
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // libplist keeps negative integers as their two's complement.
        if (value > static_cast<uint64_t>(std::numeric_limits<std::int64_t>::max()))
            out = static_cast<std::int64_t>(value);
        else
            out = value;
        return true;
    }
    case PLIST_UID: {
        uint64_t value = 0;
        plist_get_uid_val(node, &value);
        out = value;
        return true;
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        out = value;
        return true;
    }
    case PLIST_DATA: {
        char* raw = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &raw, &length);
        MallocString bytes(raw);
        nlohmann::json::binary_t binary;
        if (bytes)
            binary.assign(reinterpret_cast<const std::uint8_t*>(bytes.get()),
                reinterpret_cast<const std::uint8_t*>(bytes.get()) + length);
        out = nlohmann::json::binary(std::move(binary));
        return true;
    }
    case PLIST_DATE: {
        std::int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        out = dateText(sec);
        return true;
    }
    default:
        return false;
    }
}

plist_t fromJSON(const nlohmann::json& value, int depth)
{
    if (depth > kMaxDepth)
        return nullptr;
    switch (value.type()) {
    case nlohmann::json::value_t::object: {
        PlistPtr dict(plist_new_dict());
        for (const auto& [key, child] : value.items()) {
            plist_t node = fromJSON(child, depth + 1);
            if (!node)
                return nullptr;
            plist_dict_set_item(dict.get(), key.c_str(), node);
        }
        return dict.release();
    }
    case nlohmann::json::value_t::array: {
        PlistPtr array(plist_new_array());
        for (const auto& child : value) {
            plist_t node = fromJSON(child, depth + 1);
            if (!node)
                return nullptr;
            plist_array_append_item(array.get(), node);
        }
        return array.release();
    }
    case nlohmann::json::value_t::string:
        return plist_new_string(value.get_ref<const std::string&>().c_str());
    case nlohmann::json::value_t::boolean:
        return plist_new_bool(value.get<bool>() ? 1 : 0);
    case nlohmann::json::value_t::number_unsigned:
        return plist_new_uint(value.get<std::uint64_t>());
    case nlohmann::json::value_t::number_integer:
        return plist_new_uint(static_cast<std::uint64_t>(value.get<std::int64_t>()));
    case nlohmann::json::value_t::number_float:
        return plist_new_real(value.get<double>());
    case nlohmann::json::value_t::binary: {
        const auto& bytes = value.get_binary();
        return plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    default:
        return nullptr;
    }
}

} // namespace

std::optional<nlohmann::json> NSPropertyListSerialization::propertyListWithData(const std::string& data)
{
    if (data.empty() || data.size() > std::numeric_limits<uint32_t>::max() || textHoldsNul(data)
        || !isMeasuredSafe(data))
        return std::nullopt;
    plist_t raw = nullptr;
    plist_from_memory(data.data(), static_cast<uint32_t>(data.size()), &raw);
    PlistPtr root(raw);
    nlohmann::json out;
    if (!root || !toJSON(root.get(), out, 0))
        return std::nullopt;
    return out;
}

std::optional<nlohmann::json> NSPropertyListSerialization::propertyListWithContentsOfFile(const std::string& path)
{
    auto data = NSFileManager::defaultManager().contentsAtPath(path, kMaxPropertyListFileLength);
    if (!data)
        return std::nullopt;
    return propertyListWithData(*data);
}

std::optional<std::string> NSPropertyListSerialization::dataWithPropertyList(const nlohmann::json& plist,
    NSPropertyListFormat format)
{
    PlistPtr root(fromJSON(plist, 0));
    if (!root)
        return std::nullopt;
    char* raw = nullptr;
    uint32_t length = 0;
    if (format == NSPropertyListBinaryFormat_v1_0)
        plist_to_bin(root.get(), &raw, &length);
    else
        plist_to_xml(root.get(), &raw, &length);
    MallocString bytes(raw);
    if (!bytes)
        return std::nullopt;
    return std::string(bytes.get(), length);
}

bool NSPropertyListSerialization::writePropertyList(const nlohmann::json& plist, const std::string& path,
    NSPropertyListFormat format, std::optional<unsigned> permissions, NSErrorPtr* error)
{
    auto data = dataWithPropertyList(plist, format);
    if (!data) {
        if (error) {
            auto e = std::make_shared<NSError>();
            e->domain = "NSCocoaErrorDomain";
            e->code = 3851;
            e->localizedDescription = "the value is no property list";
            *error = std::move(e);
        }
        return false;
    }
    std::optional<mode_t> mode;
    if (permissions)
        mode = static_cast<mode_t>(*permissions);
    return NSFileManager::defaultManager().createFileAtPath(path, *data, mode, error);
}
