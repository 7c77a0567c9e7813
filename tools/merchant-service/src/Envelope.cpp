/*
 * Checks and builds the JSON envelopes the service exchanges. envelopeProblem checks an incoming
 * request and names its first fault. replyEnvelope wraps a reply with head fields and timestamps.
 * The remaining helpers expand "{base}" prefixes in fixture values, recognise a JSON content type,
 * read the wall clock and serialise JSON text.
 */
#include "Envelope.h"

#include <algorithm>
#include <cctype>
#include <chrono>

namespace merchant_service {

namespace {

// Head members that every request must carry as strings.
const char* const requiredHeadTexts[] = { "id", "appUUID", "version", "selectCityId" };
const std::string basePlaceholder = "{base}";

} // namespace

// Returns an empty string when the request is acceptable. Otherwise it returns the first problem,
// checked in order: an object, a head, a body, the required head texts, the token, then the id.
std::string envelopeProblem(const nlohmann::json& envelope, const std::string& interfaceName)
{
    if (!envelope.is_object())
        return "the request body must be a JSON object";
    auto head = envelope.find("head");
    if (head == envelope.end() || !head->is_object())
        return "the request has no \"head\" object";
    auto body = envelope.find("body");
    if (body == envelope.end() || !body->is_object())
        return "the request has no \"body\" object";
    for (const char* key : requiredHeadTexts) {
        auto member = head->find(key);
        if (member == head->end())
            return std::string("head.") + key + " is missing";
        if (!member->is_string())
            return std::string("head.") + key + " must be text";
    }
    auto token = head->find("token");
    // The token may be absent, but when present it must be text.
    if (token != head->end() && !token->is_string())
        return "head.token must be text";
    // at("id") cannot fail here, because the loop above has already checked that it exists and is
    // a string.
    if (head->at("id").get_ref<const std::string&>() != interfaceName)
        return "head.id does not name this interface (" + interfaceName + ")";
    return {};
}

nlohmann::json replyEnvelope(const std::string& interfaceName, const Reply& reply,
    const std::string& serverVersion, std::int64_t beginMs, std::int64_t endMs)
{
    return {
        { "head", {
            { "status", reply.status },
            { "exception", reply.exception },
            { "version", serverVersion },
            { "id", interfaceName },
            { "beginTime", beginMs },
            { "endTime", endMs },
        } },
        { "body", reply.body },
    };
}

nlohmann::json errorBody(int statusCode, const std::string& message)
{
    return { { "status_code", statusCode }, { "message", message } };
}

// Walks arrays and object values recursively, leaving object keys alone. A string that starts with
// "{base}" has that prefix replaced: "{base}img/a.png" with base "B/" becomes "B/img/a.png".
void expandBase(nlohmann::json& value, const std::string& base)
{
    if (value.is_string()) {
        auto& text = value.get_ref<std::string&>();
        // rfind from position 0 matches only at the start, so this is a prefix test.
        if (text.rfind(basePlaceholder, 0) == 0)
            text.replace(0, basePlaceholder.size(), base);
    } else if (value.is_structured()) {
        for (auto& element : value)
            expandBase(element, base);
    }
}

bool isJsonMediaType(const std::string& contentType)
{
    // Keeps the part before any parameters, drops whitespace and lower-cases it, so
    // "Application/JSON; charset=utf-8" is accepted.
    std::string media = contentType.substr(0, contentType.find(';'));
    media.erase(std::remove_if(media.begin(), media.end(), [](unsigned char c) { return std::isspace(c); }),
        media.end());
    std::transform(media.begin(), media.end(), media.begin(), [](unsigned char c) { return std::tolower(c); });
    return media == "application/json";
}

std::int64_t nowMs()
{
    using namespace std::chrono;
    // Milliseconds of wall-clock time since the epoch, the unit of the head's beginTime and
    // endTime.
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string jsonText(const nlohmann::json& value)
{
    // Compact output with non-ASCII kept as UTF-8. Invalid UTF-8 is replaced rather than throwing.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace merchant_service
