#pragma once
// A URL made from text, and a request for one. URLWithString gives nullptr for text that is no
// valid URL (characters a URL may not hold, a broken percent escape, a malformed scheme); the text
// is taken as it stands, nothing is escaped.

#include "foundation/NSObject.h"

#include <memory>
#include <optional>
#include <string>

class NSURL : public NSObject {
public:
    static std::shared_ptr<NSURL> URLWithString(const std::string& text);

    std::string className() const override { return "NSURL"; }

    const std::string& absoluteString() const { return m_text; }
    // Empty when the URL has none.
    const std::string& scheme() const { return m_scheme; }
    const std::string& host() const { return m_host; }
    std::optional<int> port() const { return m_port; }
    const std::string& path() const { return m_path; }
    const std::string& query() const { return m_query; }
    const std::string& fragment() const { return m_fragment; }

private:
    NSURL() = default;

    std::string m_text;
    std::string m_scheme;
    std::string m_host;
    std::optional<int> m_port;
    std::string m_path;
    std::string m_query;
    std::string m_fragment;
};

class NSURLRequest : public NSObject {
public:
    // A GET request for the URL (which may be absent: loading it then fails).
    static std::shared_ptr<NSURLRequest> requestWithURL(const std::shared_ptr<NSURL>& url);

    std::string className() const override { return "NSURLRequest"; }

    std::shared_ptr<NSURL> URL() const { return m_url; }
    const std::string& HTTPMethod() const { return m_method; }
    double timeoutInterval() const { return m_timeout; }

private:
    NSURLRequest() = default;

    std::shared_ptr<NSURL> m_url;
    std::string m_method { "GET" };
    double m_timeout { 60 };
};
