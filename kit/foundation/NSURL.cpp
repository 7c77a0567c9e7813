/*
 * URL text is checked character by character, then split from the end inward: fragment, query,
 * scheme, then the authority, whose user info is dropped to leave host and port. What remains is
 * the path. Nothing is decoded or normalised, and each part is a substring of the text.
 */
#include "foundation/NSURL.h"

#include <cctype>
#include <cstring>

namespace {

bool isAllowed(unsigned char c)
{
    if (std::isalnum(c))
        return true;
    // The c != 0 test stops strchr from matching the terminating NUL of the allowed-characters
    // list.
    return c != 0 && std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr;
}

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

} // namespace

std::shared_ptr<NSURL> NSURL::URLWithString(const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (!isAllowed(c))
            return nullptr;
        // A '%' needs two hex digits after it, so a trailing "%4" or a "%zz" gives nullptr.
        if (c == '%' && (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])))
            return nullptr;
    }
    // More than one '#' is refused, because the fragment split below cuts at the first one.
    if (text.find('#') != std::string::npos && text.find('#') != text.rfind('#'))
        return nullptr;

    auto url = std::shared_ptr<NSURL>(new NSURL);
    url->m_text = text;
    std::string rest = text;

    if (auto hash = rest.find('#'); hash != std::string::npos) {
        url->m_fragment = rest.substr(hash + 1);
        rest.erase(hash);
    }
    if (auto question = rest.find('?'); question != std::string::npos) {
        url->m_query = rest.substr(question + 1);
        rest.erase(question);
    }
    // A scheme is a letter followed by letters, digits, "+", "-" or "." up to the first colon.
    if (auto colon = rest.find(':'); colon != std::string::npos && colon < rest.find('/')) {
        // This runs only when the colon comes before any '/', so "/a:b" stays a path. "mailto:a@b"
        // gives scheme "mailto" and path "a@b".
        std::string scheme = rest.substr(0, colon);
        bool valid = !scheme.empty() && std::isalpha(static_cast<unsigned char>(scheme[0]));
        for (char c : scheme)
            valid = valid && (std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.');
        if (!valid)
            return nullptr;
        url->m_scheme = scheme;
        rest.erase(0, colon + 1);
    }
    if (rest.rfind("//", 0) == 0) {
        rest.erase(0, 2);
        auto slash = rest.find('/');
        std::string authority = rest.substr(0, slash);
        rest = slash == std::string::npos ? "" : rest.substr(slash);
        // User info ends at the last '@', so "//u@x@host" keeps the host "host".
        if (auto at = authority.rfind('@'); at != std::string::npos)
            authority.erase(0, at + 1);
        auto portColon = authority.rfind(':');
        // A colon followed by a ']' lies inside a bracketed host such as "[::1]", so it is not
        // taken as the port separator.
        if (portColon != std::string::npos && authority.find(']', portColon) == std::string::npos) {
            std::string digits = authority.substr(portColon + 1);
            authority.erase(portColon);
            // An empty port, as in "host:", leaves port() empty while the colon is still cut from
            // the host.
            if (!digits.empty()) {
                // At most five digits keeps std::stoi far from overflowing int.
                if (digits.size() > 5)
                    return nullptr;
                for (char c : digits) {
                    if (!std::isdigit(static_cast<unsigned char>(c)))
                        return nullptr;
                }
                url->m_port = std::stoi(digits);
            }
        }
        url->m_host = authority;
    }
    url->m_path = rest;
    return url;
}

std::shared_ptr<NSURLRequest> NSURLRequest::requestWithURL(const std::shared_ptr<NSURL>& url)
{
    auto request = std::shared_ptr<NSURLRequest>(new NSURLRequest);
    request->m_url = url;
    return request;
}
