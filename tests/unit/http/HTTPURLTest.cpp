/*
 * Checks HTTPURL in two tables: how a text resolves against an optional base address, and which
 * path a complete address has below a base folder. Each row runs under its own trace, so a failing
 * row names itself.
 */
#include "services/http/HTTPURL.h"

#include <gtest/gtest.h>

namespace {

// The rows cover a relative path, a query kept whole, a rooted path that drops the base folder, a
// parent step that climbs one folder, and a complete address that ignores the base. With no base,
// only a complete address resolves.
TEST(HTTPURLTest, ResolvesAgainstTheBaseAddress)
{
    struct Case {
        const char* base;
        const char* text;
        const char* expected; // nullptr: not a usable address
    };
    const Case cases[] = {
        { "http://127.0.0.1:8080/", "merchant-service/interface/a.do", "http://127.0.0.1:8080/merchant-service/interface/a.do" },
        { "http://127.0.0.1:8080/api/", "a.do?x=1", "http://127.0.0.1:8080/api/a.do?x=1" },
        { "http://127.0.0.1:8080/api/", "/root.do", "http://127.0.0.1:8080/root.do" },
        { "http://127.0.0.1:8080/api/v1/", "../a.do", "http://127.0.0.1:8080/api/a.do" },
        { "http://127.0.0.1:8080/api/", "http://127.0.0.1:9/other/b.do", "http://127.0.0.1:9/other/b.do" },
        { "", "merchant-service/interface/a.do", nullptr },
        { "", "http://127.0.0.1:9/b.do", "http://127.0.0.1:9/b.do" },
        { "", "not an address", nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " + " + c.text);
        std::optional<HTTPURL> base;
        // The test is false only for an empty base text, and then no base is passed at all.
        if (*c.base)
            base = HTTPURL::URLWithString(c.base);
        auto url = HTTPURL::URLWithString(c.text, base);
        // A null expectation means the text must give no address, so the string check is skipped.
        if (!c.expected) {
            EXPECT_FALSE(url);
            continue;
        }
        // This is an ASSERT because the next line dereferences url.
        ASSERT_TRUE(url);
        EXPECT_EQ(url->absoluteString(), c.expected);
    }
}

// A different folder, port or scheme gives no relative path. A match drops the folder and the
// query, so "?x=1" is not in the result.
TEST(HTTPURLTest, PathBelowTheBaseFolder)
{
    auto base = HTTPURL::URLWithString("http://127.0.0.1:8080/api/");
    ASSERT_TRUE(base);
    struct Case {
        const char* url;
        std::optional<std::string> relative;
    };
    const Case cases[] = {
        { "http://127.0.0.1:8080/api/merchant-service/a.do?x=1", "merchant-service/a.do" },
        { "http://127.0.0.1:8080/other/a.do", std::nullopt },
        { "http://127.0.0.1:8081/api/a.do", std::nullopt },
        { "https://127.0.0.1:8080/api/a.do", std::nullopt },
    };
    for (const auto& c : cases) {
        auto url = HTTPURL::URLWithString(c.url);
        ASSERT_TRUE(url) << c.url;
        EXPECT_EQ(url->pathRelativeTo(*base), c.relative) << c.url;
    }
}

}
