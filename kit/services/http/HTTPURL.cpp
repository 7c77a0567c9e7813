/*
 * Parses text into an HTTPURL with libcurl's URL API, resolving it against an optional base, and
 * copies the parts curl reports into the value's fields. pathRelativeTo and URLByAppendingSlash
 * then work only on those stored parts. URLByAppendingSlash goes back through URLWithString, so
 * its result is normalised the same way as any parsed address.
 */
#include "services/http/HTTPURL.h"

#include <curl/curl.h>

#include <memory>

namespace {

// Frees the curl handle on every return path of URLWithString.
struct CurlURLDeleter {
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
using CurlURL = std::unique_ptr<CURLU, CurlURLDeleter>;

// Absent when curl reports an error or no value. Curl allocates the string, so it is copied and
// then released with curl_free.
std::optional<std::string> part(CURLU* handle, CURLUPart which, unsigned flags = 0)
{
    char* value = nullptr;
    if (curl_url_get(handle, which, &value, flags) != CURLUE_OK || !value)
        return std::nullopt;
    std::string text(value);
    curl_free(value);
    return text;
}

}

std::optional<HTTPURL> HTTPURL::URLWithString(const std::string& text, const std::optional<HTTPURL>& base)
{
    // An empty text with no base leaves nothing to parse.
    if (text.empty() && !base)
        return std::nullopt;
    CurlURL handle(curl_url());
    if (!handle)
        return std::nullopt;
    // With a base set first, a second URL is resolved against it (RFC 3986); one with a scheme
    // replaces it whole.
    if (base && curl_url_set(handle.get(), CURLUPART_URL, base->m_absolute.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    // CURLU_NON_SUPPORT_SCHEME lets a scheme curl does not know still parse, so the address can be
    // rejected later through isHTTP rather than here.
    if (curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return std::nullopt;

    auto absolute = part(handle.get(), CURLUPART_URL);
    auto scheme = part(handle.get(), CURLUPART_SCHEME);
    auto host = part(handle.get(), CURLUPART_HOST);
    auto port = part(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    // An address is kept only when it has a non-empty host.
    if (!absolute || !scheme || !host || host->empty())
        return std::nullopt;
    HTTPURL url;
    url.m_absolute = *absolute;
    url.m_scheme = *scheme;
    url.m_host = *host;
    url.m_port = port ? std::atoi(port->c_str()) : 0;
    url.m_path = part(handle.get(), CURLUPART_PATH).value_or("/");
    // Keeps the rule that a path begins with "/".
    if (url.m_path.empty())
        url.m_path = "/";
    url.m_hasUserInfo = part(handle.get(), CURLUPART_USER) || part(handle.get(), CURLUPART_PASSWORD);
    return url;
}

std::optional<std::string> HTTPURL::pathRelativeTo(const HTTPURL& base) const
{
    if (!hasSameOrigin(base))
        return std::nullopt;
    // The folder is the base path up to and including its last "/". For example, "/api/v1" gives
    // "/api/", and "/api/" stays "/api/".
    std::string folder = base.m_path.substr(0, base.m_path.rfind('/') + 1);
    // With folder "/api/", the path "/api/a/b.do" passes and yields "a/b.do", while "/apix/a"
    // fails.
    if (m_path.compare(0, folder.size(), folder) != 0)
        return std::nullopt;
    return m_path.substr(folder.size());
}

HTTPURL HTTPURL::URLByAppendingSlash() const
{
    if (m_path.empty() || m_path.back() == '/')
        return *this;
    // For the path "/api", the reference "./api/" is resolved against this address and gives
    // "/api/". If resolving fails, the address is returned unchanged.
    auto slashed = URLWithString("./" + m_path.substr(m_path.rfind('/') + 1) + "/", *this);
    return slashed ? *slashed : *this;
}
