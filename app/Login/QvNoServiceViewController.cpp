#include "Login/QvNoServiceViewController.h"

#include "AppDelegate.h"

#include "foundation/NSURL.h"
#include "ui/UIWebView.h"

#include <cstdio>
#include <cstring>

namespace {

// The platform's escaping of text into a URL for UTF-8: every byte outside the characters a URL
// may hold becomes "%XX"; the characters of a URL's syntax ("/", "?", "&", "#", ...) stay.
std::string stringByAddingPercentEscapesUsingEncoding(const std::string& text)
{
    static const char* const kLegal = "-_.!~*'();/?:@&=+$,#";
    std::string escaped;
    escaped.reserve(text.size());
    for (unsigned char c : text) {
        bool alphanumeric = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (alphanumeric || (c != 0 && std::strchr(kLegal, c))) {
            escaped.push_back(static_cast<char>(c));
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            escaped += hex;
        }
    }
    return escaped;
}

} // namespace

bool QvNoServiceViewController::setValueForKey(const std::string& key, const std::any& value)
{
    if (key != "url")
        return UIViewController::setValueForKey(key, value);
    if (auto* text = std::any_cast<std::string>(&value))
        m_url = *text;
    else if (auto* optionalText = std::any_cast<std::optional<std::string>>(&value))
        m_url = *optionalText;
    else if (auto* literal = std::any_cast<const char*>(&value); literal && *literal)
        m_url = std::string(*literal);
    else
        m_url.reset();
    return true;
}

void QvNoServiceViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    // An absent address makes no URL; the web view then shows nothing.
    std::shared_ptr<NSURL> address;
    if (m_url)
        address = NSURL::URLWithString(stringByAddingPercentEscapesUsingEncoding(*m_url));
    if (auto webView = ibWebView())
        webView->loadRequest(NSURLRequest::requestWithURL(address));
}

void QvNoServiceViewController::actionExit(const std::shared_ptr<UIControl>&)
{
    if (auto delegate = AppDelegate::sharedDelegate())
        delegate->showLoginController(true);
}
