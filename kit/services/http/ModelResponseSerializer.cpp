/*
 * Turns an HTTPReply into an Outcome. A transport error passes straight through; otherwise the
 * status, the content type and the body, parsed with a nesting bound, decide between an error and
 * a response. A 2xx JSON body is mapped to the model class found by the reply URL's path below the
 * base address. A failing status uses the error model class instead. The helpers copy the reply's
 * fields into an HttpResponse and build the model from the JSON.
 */
#include "services/http/ModelResponseSerializer.h"

#include "foundation/BoundedJson.h"
#include "foundation/TextHelpers.h"
#include "services/http/NSURLError.h"
#include "services/log/LogMacros.h"
#include "services/model/ModelClass.h"

namespace {

// Header values come from the peer: keep the error's details printable.
std::string printable(const std::string& text)
{
    // The text is cut to 200 characters. Each byte outside printable ASCII becomes "?", so a
    // multi-byte UTF-8 character turns into several "?".
    std::string out = text.substr(0, 200);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e)
            c = '?';
    return out;
}

std::string contentTypeOf(const HTTPReply& reply)
{
    auto it = reply.allHeaderFields.find("Content-Type");
    return it == reply.allHeaderFields.end() ? std::string() : it->second;
}

std::shared_ptr<Model> modelOf(const ModelClass* modelClass, const nlohmann::json& json)
{
    // With no class named, the response still carries the raw JSON, with a null model.
    if (!modelClass)
        return nullptr;
    try {
        return modelClass->modelFromJSON(json);
    } catch (...) {
        // The mapping layer promises not to throw; should it, the reply keeps its JSON and
        // simply has no model.
        return nullptr;
    }
}

HttpResponse responseFrom(const HTTPReply& reply, nlohmann::json json, const ModelClass* modelClass)
{
    HttpResponse response;
    response.URL = reply.URL;
    response.statusCode = reply.statusCode;
    response.allHeaderFields = reply.allHeaderFields;
    // The model is built before the JSON is moved into rawResult, because after the move the JSON
    // would no longer hold the body.
    response.result = modelOf(modelClass, json);
    response.rawResult = std::move(json);
    return response;
}

}

ModelResponseSerializer::ModelResponseSerializer(std::optional<HTTPURL> baseURL, ModelClassTable modelClasses, const ModelClass* errorModelClass)
    : m_baseURL(std::move(baseURL))
    , m_modelClasses(std::move(modelClasses))
    , m_errorModelClass(errorModelClass)
{
}

bool ModelResponseSerializer::isAcceptableContentType(const std::string& contentType)
{
    // Parameters after ";" are dropped before comparing. For example, " Application/JSON;
    // charset=utf-8" becomes "application/json" and is accepted. A missing header gives an empty
    // type, which is rejected.
    std::string mediaType = lowercasedAscii(trimmedWhitespace(contentType.substr(0, contentType.find(';'))));
    return mediaType == "application/json" || mediaType == "text/json" || mediaType == "text/javascript";
}

const ModelClass* ModelResponseSerializer::modelClassForURL(const std::string& URL) const
{
    // Without a base address, no path can be matched, so no model is mapped.
    if (!m_baseURL)
        return nullptr;
    auto url = HTTPURL::URLWithString(URL);
    if (!url)
        return nullptr;
    // The table key is the path below the base folder. For example, with a base of ".../api/", the
    // reply URL ".../api/a/b.do" looks up "a/b.do".
    auto path = url->pathRelativeTo(*m_baseURL);
    if (!path)
        return nullptr;
    auto it = m_modelClasses.find(*path);
    return it == m_modelClasses.end() ? nullptr : it->second;
}

ModelResponseSerializer::Outcome ModelResponseSerializer::responseForReply(const HTTPReply& reply) const
{
    // A transport error comes with no response and skips every check below.
    if (reply.transportError)
        return { std::nullopt, reply.transportError };

    std::string contentType = contentTypeOf(reply);
    // The same userInfo goes to whichever error is returned below.
    nlohmann::json userInfo = { { NSErrorFailingURLStringKey, reply.URL }, { HTTPStatusCodeKey, reply.statusCode } };
    if (!contentType.empty())
        userInfo[ContentTypeKey] = printable(contentType);
    bool tooDeep = false;
    auto json = parseBoundedJson(reply.body, &tooDeep);
    // A discarded value covers both unparsable text and nesting that is too deep.
    bool isJSON = !json.is_discarded();
    if (tooDeep)
        logVerbose("reply from {} nests deeper than {} levels and is read as not JSON", reply.URL, kJsonNestingBound);

    // The status is checked before the content type, so the JSON of an error body is kept even
    // when it came under a content type that is not JSON.
    if (reply.statusCode < 200 || reply.statusCode > 299) {
        auto error = makeURLError(ResponseSerializationErrorDomain, NSURLErrorBadServerResponse,
            "Request failed with HTTP status " + std::to_string(reply.statusCode) + ".", std::move(userInfo));
        if (!isJSON)
            return { std::nullopt, error };
        return { responseFrom(reply, std::move(json), m_errorModelClass), error };
    }
    // For example, a 200 reply sent as "text/html" ends here with
    // NSURLErrorCannotDecodeContentData.
    if (!isAcceptableContentType(contentType)) {
        return { std::nullopt, makeURLError(ResponseSerializationErrorDomain, NSURLErrorCannotDecodeContentData,
                                   "Request failed: unacceptable content type \"" + printable(contentType) + "\".", std::move(userInfo)) };
    }
    // The content type says JSON, but the body did not parse.
    if (!isJSON) {
        return { std::nullopt, makeURLError(NSCocoaErrorDomain, NSPropertyListReadCorruptError,
                                   "The reply could not be read because it is not JSON.", std::move(userInfo)) };
    }
    // This is the only path that gives a response with a null error.
    return { responseFrom(reply, std::move(json), modelClassForURL(reply.URL)), nullptr };
}
