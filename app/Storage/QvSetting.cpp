/*
 * Reads the bundled "setting" property list afresh on each call and picks single entries out of
 * it. readSettings turns a missing or non-dictionary file into an empty object, so every lookup
 * then finds nothing. url also derives its key from the build version with an ICU regular
 * expression.
 */
#include "Storage/QvSetting.h"

#include "QvKit/QvUtility.h"

#include "foundation/NSBundle.h"
#include "foundation/NSLog.h"
#include "foundation/NSPropertyListSerialization.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace {

// A file that exists but is not a dictionary is logged; a missing file is not.
nlohmann::json readSettings()
{
    auto path = NSBundle::mainBundle().pathForResource("setting", "plist");
    if (!path)
        return nlohmann::json::object();
    auto settings = NSPropertyListSerialization::propertyListWithContentsOfFile(*path);
    if (!settings || !settings->is_object()) {
        NSLog("setting: %@ is not a property list dictionary", *path);
        return nlohmann::json::object();
    }
    return *settings;
}

// The fourth number of a build version ("1.0.0.3" -> "3"); every "." matches any character and
// every number may be empty. Absent when the version doesn't match at all.
std::optional<std::string> buildNumberKey(const std::string& version)
{
    UErrorCode status = U_ZERO_ERROR;
    // The matcher refers to its input, which must outlive it.
    const icu::UnicodeString input = icu::UnicodeString::fromUTF8(version);
    icu::RegexMatcher matcher(icu::UnicodeString::fromUTF8("[0-9]*.[0-9]*.[0-9]*.([0-9]*)"), input, 0, status);
    // find runs only if building the matcher succeeded, and the status is checked again after it.
    if (U_FAILURE(status) || !matcher.find(status) || U_FAILURE(status))
        return std::nullopt;
    icu::UnicodeString group = matcher.group(1, status);
    if (U_FAILURE(status))
        return std::nullopt;
    std::string key;
    group.toUTF8String(key);
    return key;
}

} // namespace

std::optional<std::string> QvSetting::url()
{
    nlohmann::json settings = readSettings();
    auto key = buildNumberKey(QvUtility::getBundleVersion());
    // Only a version under three characters gets here, and it yields empty text rather than an
    // absent value.
    if (!key)
        return std::string();
    auto urls = settings.find("url");
    if (urls == settings.end() || !urls->is_object())
        return std::nullopt;
    // An entry for the key that is not a string counts as absent.
    auto address = urls->find(*key);
    if (address == urls->end() || !address->is_string())
        return std::nullopt;
    return address->get<std::string>();
}

std::string QvSetting::appUUID()
{
    nlohmann::json settings = readSettings();
    auto uuid = settings.find("app-uuid");
    if (uuid == settings.end() || !uuid->is_string())
        return std::string();
    return uuid->get<std::string>();
}

std::optional<nlohmann::json> QvSetting::versionOfUserGuild()
{
    nlohmann::json settings = readSettings();
    auto value = settings.find("version-user-guild");
    if (value == settings.end())
        return std::nullopt;
    return *value;
}
