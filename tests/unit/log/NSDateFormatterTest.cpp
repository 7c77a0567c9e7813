/*
 * Checks that NSDateFormatter fills a set pattern from a time in local time, including the
 * fraction of a second, quoted literals and the change of day, and gives empty text when no
 * pattern was set.
 */
#include "LogTestSupport.h"

#include "foundation/NSDateFormatter.h"

#include <gtest/gtest.h>

TEST(NSDateFormatter, FillsThePatternInLocalTime)
{
    // Thursday 9 May 2024, 14:05:07.042 and 356 microseconds, local time.
    const auto date = localTime(2024, 5, 9, 14, 5, 7, 42, 356);
    // Fraction digits are cut, not rounded: 042 ms and 356 µs give 0 for S, 04 for SS and 042356
    // for SSSSSS.
    struct Case {
        const char* format;
        const char* expected;
    } cases[] = {
        { "dd HH:mm:ss:SSS", "09 14:05:07:042" },
        { "yyyy-MM-dd", "2024-05-09" },
        { "yy/M/d h:mm a", "24/5/9 2:05 PM" },
        { "S SS SSSSSS", "0 04 042356" },
        { "MMM MMMM", "May May" },
        { "'at' HH'h' ''", "at 14h '" },
        { "HH-mm, x!", "14-05, x!" },
    };
    // Each case uses a fresh formatter, so nothing from the pattern before carries over, and the
    // pattern must read back exactly as it was set.
    for (const auto& c : cases) {
        auto formatter = std::make_shared<NSDateFormatter>();
        formatter->setDateFormat(c.format);
        EXPECT_EQ(formatter->stringFromDate(date), c.expected) << "format " << c.format;
        EXPECT_EQ(formatter->dateFormat(), c.format);
    }
}

TEST(NSDateFormatter, DayAndFractionAtTheEdges)
{
    auto formatter = std::make_shared<NSDateFormatter>();
    formatter->setDateFormat("dd HH:mm:ss:SSS");
    // Because the fraction is cut, 23:59:59.999999 still reads 999 and stays on the 9th rather
    // than moving to the 10th.
    struct Case {
        std::chrono::system_clock::time_point date;
        const char* expected;
    } cases[] = {
        { localTime(2024, 5, 10, 0, 0, 0, 1), "10 00:00:00:001" },
        { localTime(2024, 5, 9, 23, 59, 59, 999, 999), "09 23:59:59:999" },
        { localTime(2024, 5, 31, 23, 59, 59, 999) + std::chrono::milliseconds(1), "01 00:00:00:000" },
        { localTime(2024, 12, 1, 12, 0, 0, 0), "01 12:00:00:000" },
        // Before 1970 the fraction still counts up from the whole second below.
        { localTime(1969, 12, 31, 23, 59, 58, 500), "31 23:59:58:500" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatter->stringFromDate(c.date), c.expected) << "expected " << c.expected;
}

TEST(NSDateFormatter, NoFormatGivesEmptyText)
{
    auto formatter = std::make_shared<NSDateFormatter>();
    EXPECT_EQ(formatter->stringFromDate(localTime(2024, 5, 9, 14, 5, 7, 42)), "");
}
