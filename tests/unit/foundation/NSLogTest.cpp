/*
 * Checks that each NSLog call writes one line to stderr, stamped with the date, the time to the
 * millisecond, the process name and two bracketed numbers, with %@, %d, %s and %% filled in. It
 * also checks that NSUUID gives upper-case hex in the usual 8-4-4-4-12 groups and a new value each
 * time.
 */
#include "foundation/NSLog.h"
#include "foundation/NSUUID.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace {

TEST(NSLogTest, OneStampedLineWithTextArguments)
{
    testing::internal::CaptureStderr();
    NSLog("UUID:%@", std::string("ABC"));
    NSLog("%@ %d%% %s", "x", 5, "y");
    const std::string out = testing::internal::GetCapturedStderr();
    // Group 1 captures the message text that follows the stamp.
    const std::regex line(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} [^\[]+\[\d+:\d+\] (.*)\n)");
    std::smatch m;
    const std::string first = out.substr(0, out.find('\n') + 1);
    ASSERT_TRUE(std::regex_match(first, m, line)) << out;
    EXPECT_EQ(m[1], "UUID:ABC");
    EXPECT_NE(out.find("] x 5% y\n"), std::string::npos) << out;
}

TEST(NSUUIDTest, UpperCaseGroupsAndFreshEachTime)
{
    const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        std::string text = NSUUID().UUIDString();
        EXPECT_TRUE(std::regex_match(text, form)) << text;
        seen.insert(text);
    }
    // Three entries in the set mean that no two of the generated UUIDs were equal.
    EXPECT_EQ(seen.size(), 3u);
}

} // namespace
