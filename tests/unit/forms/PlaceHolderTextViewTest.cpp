/*
 * Tests the placeholder text view. At the first drawing with a non-empty placeholder, the view
 * makes a label tagged kPlaceHolderLabelTag. A later placeholder reaches that same label only at
 * the next drawing. A leading star is drawn red and every other character in the placeholder
 * colour. The label's alpha is 1 while the view's text is empty and 0 otherwise, rechecked on
 * typing, on setText and whenever any text view changes. awakeFromNib resets the placeholder and
 * its colour and starts that observing.
 */
#include "QvKit/UIPlaceHolderTextView.h"
#include "foundation/RunLoop.h"
#include "ui/UILabel.h"

#include <gtest/gtest.h>

namespace {

struct PlaceHolderTextViewTest : testing::Test {
    void SetUp() override { RunLoop::main().reset(); }
    void TearDown() override { root->endEditing(true); }

    std::shared_ptr<UIPlaceHolderTextView> makeView(const std::string& placeholder)
    {
        auto view = UIPlaceHolderTextView::initWithFrame(CGRectMake(10, 10, 300, 120));
        view->setPlaceholder(placeholder);
        root->addSubview(view);
        return view;
    }

    static std::shared_ptr<UILabel> label(UIPlaceHolderTextView& view)
    {
        // Finds the label by its tag, a second route to compare with placeHolderLabel().
        return std::dynamic_pointer_cast<UILabel>(view.viewWithTag(UIPlaceHolderTextView::kPlaceHolderLabelTag));
    }

    // The colour each character is drawn in: its own, else the label's.
    static std::vector<UIColor> colours(const UILabel& label)
    {
        auto text = label.attributedText();
        std::vector<UIColor> out;
        // Steps once per unit of the attributed text's length, one per character for the
        // placeholders here.
        for (std::size_t i = 0; i < text.length(); ++i) {
            auto* colour = text.attribute(NSForegroundColorAttributeName, i);
            out.push_back(colour ? std::get<UIColor>(*colour) : label.textColor());
        }
        return out;
    }

    std::shared_ptr<UIView> root = UIView::make(CGRectMake(0, 0, 320, 480));
};

TEST_F(PlaceHolderTextViewTest, OnlyALeadingStarIsRedAndTheRestTakesThePlaceholderColour)
{
    const UIColor grey = UIColor::lightGrayColor();
    const UIColor red = UIColor::redColor();
    struct Case {
        const char* placeholder;
        std::vector<UIColor> expected;
    };
    // Only a star at the very start is red: a star in the middle stays grey, and a lone star is a
    // single red character.
    const Case cases[] = {
        { "*备注", { red, grey, grey } },
        { "备注", { grey, grey } },
        { "备*注", { grey, grey, grey } },
        { "*", { red } },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.placeholder);
        auto view = makeView(c.placeholder);
        view->setFont(UIFont::systemFontOfSize(15));
        view->displayIfNeeded();
        auto shown = label(*view);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown, view->placeHolderLabel());
        EXPECT_EQ(shown->text(), c.placeholder);
        EXPECT_EQ(colours(*shown), c.expected);
        EXPECT_EQ(shown->font(), UIFont::systemFontOfSize(15));
        EXPECT_EQ(shown->numberOfLines(), 0);
        EXPECT_EQ(shown->lineBreakMode(), NSLineBreakByCharWrapping);
        // The label sits 8 points in from the view's top-left corner, and its width is at most 300
        // - 16 = 284, leaving 8 points each side.
        EXPECT_EQ(shown->frame().origin, (CGPoint { 8, 8 }));
        EXPECT_LE(shown->frame().width(), 300 - 16);
        EXPECT_GT(shown->frame().height(), 0);
        // The label is the first subview, so it lies behind any later ones.
        EXPECT_EQ(view->subviews().front(), shown);
        EXPECT_EQ(shown->alpha(), 1);
    }
}

TEST_F(PlaceHolderTextViewTest, TheLabelIsMadeOnceAtTheFirstDrawingAndFollowsALaterPlaceholderAtTheNext)
{
    auto view = makeView("");
    view->displayIfNeeded();
    EXPECT_FALSE(view->placeHolderLabel()); // an empty placeholder makes no label

    // The colour is set before the label exists and is picked up when the drawing makes it.
    view->setPlaceholderColor(UIColor::blueColor());
    view->setPlaceholder("请输入");
    view->setNeedsDisplay();
    view->displayIfNeeded();
    auto first = view->placeHolderLabel();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->textColor(), UIColor::blueColor());

    view->setPlaceholder("*必填");
    EXPECT_EQ(first->text(), "请输入"); // not before the next drawing
    view->setNeedsDisplay();
    view->displayIfNeeded();
    EXPECT_EQ(view->placeHolderLabel(), first);
    EXPECT_EQ(first->text(), "*必填");
    // The same label is redrawn: the star is red and the two characters after it blue. The next
    // line checks that no second label was added.
    EXPECT_EQ(colours(*first), (std::vector { UIColor::redColor(), UIColor::blueColor(), UIColor::blueColor() }));
    EXPECT_EQ(view->subviews().size(), 1u);
}

TEST_F(PlaceHolderTextViewTest, TypingAndSettingTheTextHideAndShowThePlaceholder)
{
    auto view = makeView("*备注");
    view->setText("before drawing"); // no label yet: nothing to show or hide
    view->setText("");
    view->displayIfNeeded();
    ASSERT_TRUE(label(*view));
    EXPECT_EQ(label(*view)->alpha(), 1);

    view->becomeFirstResponder();
    // Typing one character hides the placeholder, and deleting it back to empty shows it again.
    view->insertText("a");
    EXPECT_EQ(label(*view)->alpha(), 0);
    view->deleteBackward();
    EXPECT_EQ(label(*view)->alpha(), 1);

    view->setText("from code");
    EXPECT_EQ(label(*view)->alpha(), 0);
    view->setText("");
    EXPECT_EQ(label(*view)->alpha(), 1);
}

TEST_F(PlaceHolderTextViewTest, AnotherTextViewsChangeMakesEveryPlaceholderViewRecheckItsOwnText)
{
    auto empty = makeView("备注");
    auto filled = makeView("备注");
    filled->setText("已填写");
    for (auto& view : { empty, filled }) {
        view->displayIfNeeded();
        // A by-hand alpha of 0.5 shows that each view recomputes its alpha after the other view's
        // change.
        label(*view)->setAlpha(0.5);
    }
    auto other = UIView::make<UITextView>(CGRectMake(0, 200, 300, 80));
    root->addSubview(other);
    {
        // A view that is gone stopped observing and is not reached.
        auto gone = makeView("备注");
        // Once removed, the view's last reference is the one dropped at the end of this block.
        gone->removeFromSuperview();
    }
    other->becomeFirstResponder();
    other->insertText("x");
    EXPECT_EQ(label(*empty)->alpha(), 1);
    EXPECT_EQ(label(*filled)->alpha(), 0);
    EXPECT_EQ(empty->text(), "");
    EXPECT_EQ(filled->text(), "已填写");
}

TEST_F(PlaceHolderTextViewTest, AStoryboardViewIsSetUpByAwakeFromNibWhichClearsAnEarlierPlaceholder)
{
    auto view = UIView::make<UIPlaceHolderTextView>(CGRectMake(0, 0, 300, 100));
    view->setPlaceholder("set in the storyboard");
    view->setPlaceholderColor(UIColor::greenColor());
    // awakeFromNib replaces both values set before it with an empty placeholder and light grey.
    view->awakeFromNib();
    EXPECT_EQ(view->placeholder(), "");
    EXPECT_EQ(view->placeholderColor(), UIColor::lightGrayColor());

    view->setPlaceholder("备注");
    view->displayIfNeeded();
    root->addSubview(view);
    view->becomeFirstResponder();
    view->insertText("a");
    EXPECT_EQ(label(*view)->alpha(), 0); // observing since awakeFromNib
}

} // namespace
