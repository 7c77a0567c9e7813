/*
 * Keeps the default headers and time-outs and stamps them onto each request built by
 * requestWithMethod. The body is the parameters' JSON text, written when the request is built.
 */
#include "services/http/JsonRequestSerializer.h"

#include "services/http/NSURLError.h"

#include <curl/curlver.h>

#include <cerrno>

JsonRequestSerializer::JsonRequestSerializer()
{
    m_headers["Accept-Language"] = "zh-Hans;q=1, en;q=0.9";
    // program_invocation_short_name is the GNU name of the running program. LIBCURL_VERSION is a
    // string literal joined at compile time.
    m_headers["User-Agent"] = std::string(program_invocation_short_name) + " (Linux; libcurl/" LIBCURL_VERSION ")";
}

void JsonRequestSerializer::setValue(const std::string& value, const std::string& field)
{
    if (value.empty())
        m_headers.erase(field);
    else
        m_headers[field] = value;
}

std::optional<HTTPRequest> JsonRequestSerializer::requestWithMethod(const std::string& method,
    const std::string& URLString, const nlohmann::json& parameters, NSErrorPtr* error) const
{
    HTTPRequest request;
    request.HTTPMethod = method;
    request.URL = URLString;
    request.allHTTPHeaderFields = m_headers;
    request.timeoutInterval = m_timeoutInterval;
    // The connect time-out never exceeds the total. With a total of 5 and a connect time-out of
    // 10, the request gets 5 for both.
    request.connectTimeoutInterval = m_connectTimeoutInterval < m_timeoutInterval ? m_connectTimeoutInterval : m_timeoutInterval;
    try {
        // Text that is not UTF-8 cannot travel as JSON; the caller gets an error, not a crash.
        request.HTTPBody = parameters.dump();
    } catch (const nlohmann::json::exception& e) {
        // The error is written only when the caller passed somewhere to put it.
        if (error)
            *error = makeURLError(NSCocoaErrorDomain, NSPropertyListWriteInvalidError,
                "The parameters could not be written as JSON.", { { NSErrorFailingURLStringKey, URLString }, { NSUnderlyingErrorReasonKey, e.what() } });
        return std::nullopt;
    }
    // A Content-Type already set among the default headers is kept.
    if (!request.valueForHTTPHeaderField("Content-Type"))
        request.allHTTPHeaderFields["Content-Type"] = "application/json";
    return request;
}
