/*
 * Tests of the QvKit extensions: an alert that reports taps to a callback, a length limit on text
 * fields that cuts text and shows a toast, attributed label texts, and a callback on button
 * control events. All of them run on the HudTest fixture. Lengths and ranges are counted in UTF-16
 * units, measured with utf16Length. That is why a Chinese character counts as one unit and a
 * surrogate pair as two.
 */
#include "HudTesting.h"

#include "QvKit/UIAlertView+Block.h"
#include "QvKit/UIButton+Block.h"
#include "QvKit/UILabel+mutableString.h"
#include "QvKit/UITextField+MaxLength.h"
#include "ui/NSAttributedString.h"
#include "ui/UILabel.h"
#include "ui/UITextField.h"
#include "ui/UTF16.h"

#include <string>

namespace {

// ---- alert with a callback ----

using AlertBlockTest = HudTest;

// Records the indices an ordinary delegate receives, to show that a null callback leaves such a
// delegate working.
struct DelegateRecorder : UIAlertViewDelegate {
    void alertView(const std::shared_ptr<UIAlertView>&, long index) override { taps.push_back(index); }
    std::vector<long> taps;
};

TEST_F(AlertBlockTest, TheCallbackHearsTheTappedIndexAndStaysKept)
{
    struct Case {
        const char* name;
        std::optional<std::string> cancel;
        std::vector<std::string> others;
        long tap;
    };
    // With no cancel button, index 0 is the single other button. With a cancel, cancel is 0 and
    // "确定" is 1.
    const Case cases[] = {
        { "time-out alert: no cancel, one button", std::nullopt, { "确定" }, 0 },
        { "update alert: cancel", "取消", { "确定" }, 0 },
        { "update alert: the other button", "取消", { "确定" }, 1 },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<long> heard;
        auto alert = UIAlertView::initWithTitle("提示", "登录超时，请重新登录", nullptr, c.cancel, c.others);
        UIAlertViewBlock::showAlertViewWithCompleteBlock(alert, [&heard](long index) { heard.push_back(index); });
        ASSERT_EQ(UIAlertView::shownAlerts().back(), alert);
        // Once the callback is attached, the alert is expected to act as its own delegate.
        EXPECT_EQ(alert->delegate().get(), static_cast<UIAlertViewDelegate*>(alert.get()));
        ASSERT_TRUE(alert->tapButtonAtIndex(c.tap));
        EXPECT_EQ(heard, std::vector { c.tap });

        // Showing and tapping the same alert a second time must reach the callback again, so the
        // callback is not used up by the first tap.
        alert->show();
        ASSERT_TRUE(alert->tapButtonAtIndex(c.tap));
        EXPECT_EQ(heard, (std::vector { c.tap, c.tap }));
    }
}

TEST_F(AlertBlockTest, ACallbackDropsEveryOtherValueKeptWithTheAlertAndReplacesTheLastOne)
{
    // The address of this static char serves only as a key that no other code shares; its value is
    // never read.
    static const char otherKey = 0;
    auto alert = UIAlertView::initWithTitle("提示", "有新的版本", nullptr, "取消", { "确定" });
    alert->setAssociatedValue(&otherKey, std::string("kept elsewhere"));
    std::vector<std::string> heard;
    UIAlertViewBlock::showAlertViewWithCompleteBlock(alert, [&heard](long) { heard.push_back("first"); });
    // Attaching a callback is expected to clear values that were stored on the alert under other
    // keys.
    EXPECT_FALSE(alert->associatedValue(&otherKey).has_value());

    // The second callback replaces the first, so one tap is heard only as "second".
    UIAlertViewBlock::showAlertViewWithCompleteBlock(alert, [&heard](long) { heard.push_back("second"); });
    alert->tapButtonAtIndex(1);
    EXPECT_EQ(heard, std::vector<std::string> { "second" });
}

TEST_F(AlertBlockTest, AnAbsentCallbackShowsTheAlertButReportsNothing)
{
    auto alert = UIAlertView::initWithTitle("提示", "无回调", nullptr, std::nullopt, { "确定" });
    UIAlertViewBlock::showAlertViewWithCompleteBlock(alert, nullptr);
    ASSERT_EQ(UIAlertView::shownAlerts().size(), 1u);
    // A null callback sets no delegate, yet the tap still succeeds.
    EXPECT_FALSE(alert->delegate());
    EXPECT_TRUE(alert->tapButtonAtIndex(0));

    // The alert keeps the delegate it had.
    auto recorder = std::make_shared<DelegateRecorder>();
    auto withDelegate = UIAlertView::initWithTitle("提示", "有委托", recorder, std::nullopt, { "确定" });
    UIAlertViewBlock::showAlertViewWithCompleteBlock(withDelegate, nullptr);
    withDelegate->tapButtonAtIndex(0);
    EXPECT_EQ(recorder->taps, std::vector<long> { 0 });
}

// ---- text field length limit ----

std::string repeat(const std::string& piece, int times)
{
    // Joins times copies of piece; zero or a negative count gives an empty string.
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// A field limited to 32 units on the root view, with an extra full-window view added so that the
// window's first and last subviews differ.
struct MaxLengthTest : HudTest {
    void SetUp() override
    {
        HudTest::SetUp();
        // The limit's toast goes on the window's first subview, which is not its last here.
        front = UIView::make(window->bounds());
        window->addSubview(front);
        // The limit's toast is looked for here; host() is the last subview and must stay free of
        // huds.
        first = window->subviews().front();
        field = UIView::make<UITextField>(CGRectMake(20, 20, 280, 40));
        root->view()->addSubview(field);
        UITextFieldMaxLength::setMaxLength(field, 32);
    }

    // The toast the last check showed on the first subview, or nullopt.
    std::optional<std::string> toastText() const
    {
        // Only the topmost hud on the first subview counts, and only while it is visible.
        auto huds = hudsOn(first);
        if (huds.empty() || !huds.back()->isVisible())
            return std::nullopt;
        return huds.back()->detailsLabelText();
    }

    std::shared_ptr<UIView> front;
    std::shared_ptr<UIView> first;
    std::shared_ptr<UITextField> field;
};

TEST_F(MaxLengthTest, AnEditPastTheLimitShowsTheToastAndKeepsTheFirstUnits)
{
    const std::string digits32 = "01234567890123456789012345678901";
    const std::string pair = "\xF0\x9F\x98\x80"; // U+1F600: two UTF-16 units
    struct Case {
        const char* name;
        std::vector<std::string> typed;
        std::string kept;
        bool toast;
    };
    // For example, "32, then one more typed": 32 digits, then "X" makes 33 units. The text is cut
    // back to the first 32 and the toast shows.
    const Case cases[] = {
        { "33 pasted at once", { digits32 + "X" }, digits32, true },
        { "32, then one more typed", { digits32, "X" }, digits32, true },
        { "exactly at the limit", { digits32 }, digits32, false },
        { "Chinese counts one unit a character", { repeat("中", 33) }, repeat("中", 32), true },
        // 31 units plus a pair makes 33: the pair can't be cut in half, so it goes whole.
        { "a surrogate pair across the limit", { digits32.substr(0, 31) + pair }, digits32.substr(0, 31), true },
        { "a surrogate pair ending at the limit", { digits32.substr(0, 30) + pair + "X" }, digits32.substr(0, 30) + pair, true },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        field->setText("");
        // A new toast replaces the last one at once, so this stops the previous case's toast from
        // being read here. The no-toast cases expect it not to be visible on the first subview.
        QvHud::toastMessage("reset", nullptr);
        for (auto& piece : c.typed)
            field->insertText(piece);
        EXPECT_EQ(field->text(), c.kept);
        EXPECT_LE(utf16Length(field->text()), 32u);
        // The message ends with the limit's number, 32 here and 8 in a later test.
        EXPECT_EQ(toastText(), c.toast ? std::optional<std::string>("输入长多不能超过32") : std::nullopt);
        EXPECT_TRUE(hudsOn(host()).empty());
    }
}

TEST_F(MaxLengthTest, UnderZhHansNothingIsCutWhileACompositionIsMarked)
{
    // Under zh-Hans, marked text is left uncut: 30 + the 9 characters of "zhong wen" gives 39
    // units.
    UITextInputMode::currentInputMode()->setPrimaryLanguage("zh-Hans");
    field->insertText(std::string(30, 'a'));
    field->setMarkedText("zhong wen");
    EXPECT_EQ(utf16Length(field->text()), 39u);
    EXPECT_EQ(toastText(), std::nullopt);

    // Committing the composition is the next change without marked text.
    field->unmarkText();
    // 30 + 9 = 39 units are cut to the first 32, which keeps "zh" after the 30 a's.
    EXPECT_EQ(field->text(), std::string(30, 'a') + "zh");
    EXPECT_EQ(toastText(), "输入长多不能超过32");
}

TEST_F(MaxLengthTest, OtherInputModesCheckEvenWhileComposing)
{
    // Under ja-JP the limit applies during composition: 30 + 7 = 37 units are cut to 32, leaving
    // "ni".
    UITextInputMode::currentInputMode()->setPrimaryLanguage("ja-JP");
    field->insertText(std::string(30, 'a'));
    field->setMarkedText("nihongo");
    EXPECT_EQ(field->text(), std::string(30, 'a') + "ni");
    EXPECT_EQ(toastText(), "输入长多不能超过32");
}

TEST_F(MaxLengthTest, TextSetByTheProgramIsNotCheckedAndASecondLimitReplacesTheFirst)
{
    // Text set by the program skips the limit: all 40 units stay and no toast shows.
    field->setText(std::string(40, 'a'));
    EXPECT_EQ(field->text().size(), 40u);
    EXPECT_EQ(toastText(), std::nullopt);

    // The new limit of 8 replaces 32. "123456789" loses its ninth unit, and the message names 8.
    UITextFieldMaxLength::setMaxLength(field, 8);
    EXPECT_EQ(UITextFieldMaxLength::maxLength(*field), 8u);
    field->setText("");
    field->insertText("123456789");
    EXPECT_EQ(field->text(), "12345678");
    EXPECT_EQ(toastText(), "输入长多不能超过8");
    // A field that was never limited reports no limit at all.
    EXPECT_EQ(UITextFieldMaxLength::maxLength(*UIView::make<UITextField>()), std::nullopt);
}

// ---- label texts ----

using LabelTextTest = HudTest;

// The same colours and fonts go into the calls and into the expected runs, so the attribute maps
// compare equal.
const UIColor kGrey = UIColor::rgb(149, 149, 149);
const UIColor kDark = UIColor::rgb(56, 56, 56);
const UIFont kSmall = UIFont::systemFontOfSize(12);
const UIFont kBody = UIFont::systemFontOfSize(14);

NSAttributes colourAndFont(UIColor colour, UIFont font)
{
    return { { NSForegroundColorAttributeName, colour }, { NSFontAttributeName, font } };
}

NSAttributes struck(NSAttributes attributes)
{
    // Strikethrough adds a style of 1 and a black line colour on top of whatever attributes are
    // passed in.
    attributes[NSStrikethroughStyleAttributeName] = 1L;
    attributes[NSStrikethroughColorAttributeName] = UIColor::blackColor();
    return attributes;
}

TEST_F(LabelTextTest, ThePrefixAndTheValueGetTheirOwnColourAndFont)
{
    // "订单号：" is four UTF-16 units; "🎁" two.
    struct Case {
        const char* name;
        std::string text;
        int count;
        std::vector<NSAttributedString::Run> runs;
    };
    // count is the prefix length in units, clamped to between 0 and the text's length. In "🎁：5"
    // the gift and the colon take 2 + 1 = 3 units, which leaves 1 unit for the value.
    const Case cases[] = {
        { "prefix and value", "订单号：A12", 4,
            { { { 0, 4 }, colourAndFont(kGrey, kSmall) }, { { 4, 3 }, colourAndFont(kDark, kBody) } } },
        { "n equal to the length", "订单号：", 4, { { { 0, 4 }, colourAndFont(kGrey, kSmall) } } },
        { "n of 0", "A12", 0, { { { 0, 3 }, colourAndFont(kDark, kBody) } } },
        { "ranges in UTF-16 units", "🎁：5", 3,
            { { { 0, 3 }, colourAndFont(kGrey, kSmall) }, { { 3, 1 }, colourAndFont(kDark, kBody) } } },
        { "n past the length is the length", "订单", 9, { { { 0, 2 }, colourAndFont(kGrey, kSmall) } } },
        { "negative n is 0", "订单", -1, { { { 0, 2 }, colourAndFont(kDark, kBody) } } },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto label = UIView::make<UILabel>();
        // The fixed order of arguments is prefix colour, prefix length, prefix font, then value
        // colour and value font.
        UILabelMutableString::setLableString(*label, c.text, kGrey, c.count, kSmall, kDark, kBody);
        EXPECT_EQ(label->text(), c.text);
        auto runs = label->attributedText().runs();
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].range, c.runs[i].range) << "run " << i;
            EXPECT_EQ(runs[i].attributes, c.runs[i].attributes) << "run " << i;
        }
    }
}

TEST_F(LabelTextTest, StrikeThroughCoversTheWholeTextOrTheFirstFiveUnits)
{
    auto label = UIView::make<UILabel>();
    // The form with two styles strikes the whole text: "¥12.50" is 6 units, in one run.
    UILabelMutableString::setTailStrikeString(*label, "¥12.50", kDark, kBody);
    auto runs = label->attributedText().runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].range, NSMakeRange(0, 6));
    EXPECT_EQ(runs[0].attributes, struck(colourAndFont(kDark, kBody)));

    // An empty text still sets an attributed text, of length 0.
    UILabelMutableString::setTailStrikeString(*label, "", kDark, kBody);
    EXPECT_TRUE(label->hasAttributedText());
    EXPECT_EQ(label->attributedText().length(), 0u);
    EXPECT_EQ(label->text(), "");

    // Five units struck whatever the prefix; a shorter text as far as it goes.
    UILabelMutableString::setTailStrikeString(*label, "原价：¥99.00", kGrey, 3, kSmall, kDark, kBody);
    runs = label->attributedText().runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].range, NSMakeRange(0, 3));
    EXPECT_EQ(runs[0].attributes, struck(colourAndFont(kGrey, kSmall)));
    EXPECT_EQ(runs[1].range, NSMakeRange(3, 2));
    EXPECT_EQ(runs[1].attributes, struck(colourAndFont(kDark, kBody)));
    EXPECT_EQ(runs[2].attributes, colourAndFont(kDark, kBody));

    // "原价" has only 2 units, so the strike stops at the text's end rather than at five.
    UILabelMutableString::setTailStrikeString(*label, "原价", kGrey, 1, kSmall, kDark, kBody);
    EXPECT_EQ(label->attributedText().runs().back().range.end(), 2u);
    EXPECT_EQ(label->attributedText().runs().back().attributes, struck(colourAndFont(kDark, kBody)));
}

TEST_F(LabelTextTest, LineSpacingAloneLeavesTheLabelsFontAndColour)
{
    auto label = UIView::make<UILabel>();
    label->setFont(kBody);
    // Only a paragraph style with spacing 8 is set, over the whole text; font and colour are left
    // to the label's own.
    UILabelMutableString::setParagraph(*label, "收货地址：深圳市南山区\n科技园", 8);
    auto runs = label->attributedText().runs();
    ASSERT_EQ(runs.size(), 1u);
    NSParagraphStyle style;
    style.lineSpacing = 8;
    EXPECT_EQ(runs[0].attributes, (NSAttributes { { NSParagraphStyleAttributeName, style } }));
    EXPECT_EQ(runs[0].range.length, utf16Length(label->text()));
}

// ---- button callback ----

using ButtonBlockTest = HudTest;

TEST_F(ButtonBlockTest, TheLatestCallbackRunsOnceForEveryAttachedEvent)
{
    std::vector<std::string> heard;
    // The second call covers touch-down as well as touch-up-inside and replaces the first
    // callback. The tap and the explicit touch-down each run it once, so "second" is heard twice
    // and "first" never. The fixture's own tap counter still counts the tap.
    UIButtonBlock::handleControlEvent(button, UIControlEventTouchUpInside, [&heard] { heard.push_back("first"); });
    UIButtonBlock::handleControlEvent(button, UIControlEventTouchDown | UIControlEventTouchUpInside,
        [&heard] { heard.push_back("second"); });

    EXPECT_TRUE(deliverTap(button));
    button->sendActionsForControlEvents(UIControlEventTouchDown);
    EXPECT_EQ(heard, (std::vector<std::string> { "second", "second" }));
    EXPECT_EQ(buttonTaps, 1);
}

}
