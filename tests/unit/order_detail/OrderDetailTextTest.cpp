/*
 * Tests QvOrderDetailText's formatting: money and order numbers from optional NSNumbers, lines and
 * date prefixes that leave nothing when their value is missing, and a label whose prefix is
 * coloured grey and whose value is coloured dark.
 */
#include "KitTest.h"

#include "Order/QvOrderDetailText.h"

#include "ui/UILabel.h"

#include <gtest/gtest.h>

namespace {

using Text = QvOrderDetailText;

class OrderDetailText : public KitTest { };

TEST_F(OrderDetailText, MoneyAndOrderNumbersReadAsTheScreensShowThem)
{
    struct Case {
        std::optional<NSNumber> value;
        const char* money;
        const char* number;
    };
    // An absent value prints as zero. Money rounds to two places (9.999 gives 10.00), while the
    // order number truncates (9.999 gives 9), and values beyond 32 bits keep every digit.
    const Case cases[] = {
        { std::nullopt, "0.00", "0" },
        { NSNumber(12.5), "12.50", "12" },
        { NSNumber(20), "20.00", "20" },
        { NSNumber(4294967296LL * 1000 + 7), "4294967296007.00", "4294967296007" },
        { NSNumber(9.999), "10.00", "9" },
        { NSNumber(1506010000000.0), "1506010000000.00", "1506010000000" },
    };
    for (const auto& c : cases) {
        // The expected order number names the case in any failure.
        SCOPED_TRACE(c.number);
        EXPECT_EQ(Text::money(c.value), c.money);
        EXPECT_EQ(Text::orderNumber(c.value), c.number);
    }
}

TEST_F(OrderDetailText, OptionalLinesAndDatesLeaveNothingForMissingValues)
{
    EXPECT_EQ(Text::optionalLine("下单时间：", std::string("2015-06-12 14:12:30")), "下单时间：2015-06-12 14:12:30\n");
    // An empty string counts as missing, just like nullopt.
    EXPECT_EQ(Text::optionalLine("下单时间：", std::string()), "");
    EXPECT_EQ(Text::optionalLine("下单时间：", std::nullopt), "");

    EXPECT_EQ(Text::leading(std::string("2015-06-08 11:12:30"), 10), "2015-06-08");
    EXPECT_EQ(Text::leading(std::string("2015-06"), 10), "2015-06") << "a shorter time shows whole";
    EXPECT_EQ(Text::leading(std::nullopt, 10), "");
    // leading counts characters, not bytes, so ten whole characters are kept.
    EXPECT_EQ(Text::leading(std::string("二〇一五年六月八日上午"), 10), "二〇一五年六月八日上") << "whole characters";
}

TEST_F(OrderDetailText, APrefixedLabelColoursItsPrefixIncludingTheColon)
{
    auto label = UIView::make<UILabel>();
    Text::setPrefixed(*label, "预计提货时间：", "2015-06-08");
    EXPECT_EQ(label->text(), "预计提货时间：2015-06-08");
    auto attributed = label->attributedText();
    NSRange prefix;
    auto colour = attributed.attribute(NSForegroundColorAttributeName, 0, &prefix);
    ASSERT_TRUE(colour);
    EXPECT_EQ(std::get<UIColor>(*colour), UIColor::rgb(149, 149, 149));
    // The grey run covers the seven characters of the prefix, including its full-width colon; from
    // index 7 on, the value is dark in the 14 pt system font.
    EXPECT_EQ(prefix.length, 7u);
    EXPECT_EQ(std::get<UIColor>(*attributed.attribute(NSForegroundColorAttributeName, 7)), UIColor::rgb(56, 56, 56));
    EXPECT_EQ(std::get<UIFont>(*attributed.attribute(NSFontAttributeName, 7)), UIFont::systemFontOfSize(14));
}

} // namespace
