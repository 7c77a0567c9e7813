#pragma once
// An absolute address as a value: parsed, normalised, and split into its parts.

#include <optional>
#include <string>

class HTTPURL {
public:
    // Parses `text`; a relative reference is resolved against `base` (a complete address stays
    // as it is). Absent when the text is not a usable absolute address.
    static std::optional<HTTPURL> URLWithString(const std::string& text, const std::optional<HTTPURL>& base = std::nullopt);

    const std::string& absoluteString() const { return m_absolute; }
    const std::string& scheme() const { return m_scheme; }
    const std::string& host() const { return m_host; }
    // The explicit port, or the scheme's default one.
    int port() const { return m_port; }
    // Begins with "/"; percent-encoding kept as written.
    const std::string& path() const { return m_path; }

    bool isHTTP() const { return m_scheme == "http" || m_scheme == "https"; }
    // A user name or password written into the address.
    bool hasUserInfo() const { return m_hasUserInfo; }
    bool hasSameOrigin(const HTTPURL& other) const
    {
        return m_scheme == other.m_scheme && m_host == other.m_host && m_port == other.m_port;
    }
    // The path of this address below `base`'s folder ("a/b.do" for ".../api/a/b.do" below
    // ".../api/"), or absent when it lies elsewhere.
    std::optional<std::string> pathRelativeTo(const HTTPURL& base) const;
    // The same address with a "/" after a last path segment that has none, so that relative
    // paths resolve inside it.
    HTTPURL URLByAppendingSlash() const;

    bool operator==(const HTTPURL& other) const { return m_absolute == other.m_absolute; }

private:
    HTTPURL() = default;
    std::string m_absolute;
    std::string m_scheme;
    std::string m_host;
    int m_port { 0 };
    std::string m_path;
    bool m_hasUserInfo { false };
};
