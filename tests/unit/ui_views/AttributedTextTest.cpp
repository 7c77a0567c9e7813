/*
 * Tests attributed strings whose lengths and ranges count UTF-16 code units, not bytes or
 * characters. Attributes are added over ranges and read back at an index together with the whole
 * run that holds them. Runs group units with equal attributes; ranges past the end are cut, and
 * empty ones change nothing. The label tests check how plain and attributed text stay in step,
 * what a tap by text finds and what the screen description shows for struck text.
 */
#include "ui/NSMutableAttributedString.h"
#include "ui/UILabel.h"
#include "ui/UTF16.h"

#include <gtest/gtest.h>

namespace {

const UIColor grey = UIColor::rgb(149, 149, 149);
const UIColor dark = UIColor::rgb(56, 56, 56);

// Reads the foreground colour at an index and fills range with the extent of the run holding it.
// An index with no colour gives the clear colour, so a missing attribute can still be compared.
UIColor colourAt(const NSAttributedString& text, std::size_t index, NSRange* range = nullptr)
{
    auto* value = text.attribute(NSForegroundColorAttributeName, index, range);
    return value ? std::get<UIColor>(*value) : UIColor::clearColor();
}

TEST(AttributedTextTest, LengthsCountUtf16Units)
{
    struct Case {
        const char* text;
        std::size_t length;
    } cases[] = {
        { "", 0 },
        { "abc", 3 },
        { "价格：￥12", 6 },
        { "😀", 2 },
        { "a😀b", 4 },
        { "下单时间：2015-01-01\n", 16 },
        { "\xff" "a", 2 }, // a stray byte counts as one replacement character
    };
    // A character outside the basic plane, such as the emoji, counts as a surrogate pair of two
    // units. Every other character counts as one unit, whatever its byte length in UTF-8.
    for (auto& c : cases)
        EXPECT_EQ(utf16Length(c.text), c.length) << c.text;
}

TEST(AttributedTextTest, PrefixColourCoversExactlyTheFirstUnitsOfChineseText)
{
    NSMutableAttributedString text("价格：￥12");
    std::size_t length = text.length();
    text.addAttribute(NSForegroundColorAttributeName, grey, NSMakeRange(0, 3));
    // The text is six units: 3 for the prefix, and length - 3 = 3 for the currency sign and the
    // two digits.
    text.addAttribute(NSForegroundColorAttributeName, dark, NSMakeRange(3, length - 3));
    // The same font covers the whole string, so runs split only where the colour changes, giving 2
    // runs.
    text.addAttribute(NSFontAttributeName, UIFont::systemFontOfSize(14), NSMakeRange(0, length));

    NSRange range;
    EXPECT_EQ(colourAt(text, 0, &range), grey);
    EXPECT_EQ(range, NSMakeRange(0, 3));
    EXPECT_EQ(colourAt(text, 3, &range), dark);
    EXPECT_EQ(range, NSMakeRange(3, 3));
    EXPECT_EQ(text.runs().size(), 2u);
    EXPECT_EQ(utf16Substring(text.string(), range), "￥12");
}

TEST(AttributedTextTest, ASurrogatePairTakesTwoUnitsOfARange)
{
    // "😀" is units 0-1, so a prefix of 2 covers exactly the emoji and "元" starts at 2.
    NSMutableAttributedString text("😀元");
    ASSERT_EQ(text.length(), 3u);
    text.addAttribute(NSForegroundColorAttributeName, grey, NSMakeRange(0, 2));
    NSRange range;
    EXPECT_EQ(colourAt(text, 1, &range), grey);
    EXPECT_EQ(range, NSMakeRange(0, 2));
    EXPECT_EQ(text.attribute(NSForegroundColorAttributeName, 2), nullptr);
}

TEST(AttributedTextTest, RangesPastTheEndAreCutAndEmptyRangesChangeNothing)
{
    NSMutableAttributedString text("原单金额：");
    // The text is 5 units long, so the range starting at 3 with length 50 is cut to 3..5. The
    // empty range at 5 and the range starting at 90 add nothing. That leaves one plain run 0..3
    // and one struck run 3..5.
    text.addAttribute(NSStrikethroughStyleAttributeName, long { NSUnderlineStyleSingle }, NSMakeRange(3, 50));
    text.addAttribute(NSForegroundColorAttributeName, dark, NSMakeRange(5, 0));
    text.addAttribute(NSForegroundColorAttributeName, dark, NSMakeRange(90, 4));
    auto runs = text.runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].range, NSMakeRange(3, 2));
    // Index 9 is past the end and yields an empty attribute set rather than an error.
    EXPECT_EQ(text.attributesAtIndex(9).size(), 0u);

    NSMutableAttributedString empty("");
    empty.addAttribute(NSStrikethroughStyleAttributeName, long { NSUnderlineStyleSingle }, NSMakeRange(0, 0));
    EXPECT_EQ(empty.length(), 0u);
    EXPECT_TRUE(empty.runs().empty());
}

TEST(AttributedTextTest, LabelTextAndAttributedTextFollowEachOther)
{
    auto label = UIView::make<UILabel>();
    label->setFont(UIFont::systemFontOfSize(14));
    label->setText("订单编号：42");
    // Setting plain text builds an attributed form that carries the label's font over the whole
    // string.
    auto plain = label->attributedText();
    EXPECT_EQ(plain.string(), "订单编号：42");
    EXPECT_EQ(std::get<UIFont>(*plain.attribute(NSFontAttributeName, 0)), UIFont::systemFontOfSize(14));

    NSMutableAttributedString styled("下单时间：x");
    NSParagraphStyle paragraph;
    paragraph.lineSpacing = 8;
    styled.addAttribute(NSParagraphStyleAttributeName, paragraph, NSMakeRange(0, styled.length()));
    label->setAttributedText(styled);
    EXPECT_EQ(label->text(), "下单时间：x");
    EXPECT_EQ(label->visibleText(), "下单时间：x");
    EXPECT_EQ(std::get<NSParagraphStyle>(*label->attributedText().attribute(NSParagraphStyleAttributeName, 0)).lineSpacing, 8);

    NSMutableAttributedString struck("原价 79.90");
    // Range 3..8 covers the five units of the price after the two characters and the space.
    struck.addAttribute(NSStrikethroughStyleAttributeName, long { NSUnderlineStyleSingle }, NSMakeRange(3, 5));
    label->setAttributedText(struck);
    EXPECT_EQ(label->visibleText(), "原价 79.90") << "a tap by text finds the plain text";
    EXPECT_EQ(label->screenDescription(), "原价 ~~79.90~~") << "the device shows what is struck";

    // Setting plain text drops the attributed form, so the paragraph style set earlier is gone.
    label->setText("plain");
    EXPECT_FALSE(label->hasAttributedText());
    EXPECT_EQ(label->attributedText().attribute(NSParagraphStyleAttributeName, 0), nullptr);
}

TEST(AttributedTextTest, CuttingAtAUnitCountNeverLeavesHalfACharacter)
{
    // The prefix is cut at a unit count and backs off to the last whole character. A cut at 3
    // falls inside the emoji, which takes units 2..3, so only "ab" is kept.
    EXPECT_EQ(utf16Prefix("abcdef", 3), "abc");
    EXPECT_EQ(utf16Prefix("价格￥", 2), "价格");
    EXPECT_EQ(utf16Prefix("ab😀c", 3), "ab") << "the cut falls inside the emoji";
    EXPECT_EQ(utf16Prefix("ab😀c", 4), "ab😀");
    EXPECT_EQ(utf16Prefix("ab", 10), "ab");
}

} // namespace
