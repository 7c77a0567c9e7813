/*
 * Tests the keyboard handling that AutoKeyboard attaches to a scroll view. Each will-show raises
 * the bottom content inset by the keyboard's height, measured from the inset saved at the first
 * show. A will-hide puts the saved inset back. The scroll view's record, read through
 * autoKeyboardItem, holds that saved inset and says whether one is held. EndAutoKeyboard stops the
 * inset following the keyboard, and ViewTapFirResignEdit ends editing.
 */
#include "QvKit/UIScrollView+AutoKeyboard.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/RunLoop.h"
#include "foundation/UIKeyboardNotifications.h"
#include "ui/UIKeyboard.h"
#include "ui/UIScrollView.h"
#include "ui/UITextField.h"

#include <gtest/gtest.h>

namespace {

using Auto = UIScrollViewAutoKeyboard;

struct AutoKeyboardTest : testing::Test {
    void SetUp() override
    {
        RunLoop::main().reset();
        root->addSubview(scrollView);
        scrollView->addSubview(field);
        // The inset is set before AutoKeyboard is called, so the first show saves {10, 4, 20, 6}
        // and not zeros.
        scrollView->setContentInset(start);
        Auto::AutoKeyboard(scrollView);
    }
    // Ending editing lets no keyboard left up by one test carry into the next.
    void TearDown() override { root->endEditing(true); }

    // A will-show as the keyboard posts it when it changes (another input mode) while up.
    static void postWillShow(CGFloat height)
    {
        // The keyboard's frame sits at the foot of a 480-point screen: a height of 216 gives an
        // origin of y 264. Only the height shows in the insets the tests expect.
        NSNotificationCenter::defaultCenter().postNotificationName(UIKeyboardWillShowNotification, nullptr,
            { { UIKeyboardFrameEndUserInfoKey, CGRectMake(0, 480 - height, 320, height) },
                { UIKeyboardAnimationDurationUserInfoKey, 0.25 } });
    }
    static void postWillHide() { NSNotificationCenter::defaultCenter().postNotificationName(UIKeyboardWillHideNotification); }

    // Copies the insets with only the bottom replaced, so each expectation reads as the start
    // inset plus a keyboard.
    static UIEdgeInsets withBottom(UIEdgeInsets insets, CGFloat bottom)
    {
        insets.bottom = bottom;
        return insets;
    }

    const UIEdgeInsets start { 10, 4, 20, 6 };
    std::shared_ptr<UIView> root = UIView::make(CGRectMake(0, 0, 320, 480));
    std::shared_ptr<UIScrollView> scrollView = UIView::make<UIScrollView>(CGRectMake(0, 64, 320, 416));
    std::shared_ptr<UITextField> field = UIView::make<UITextField>(CGRectMake(20, 300, 280, 40));
};

TEST_F(AutoKeyboardTest, TheBottomInsetGrowsByTheKeyboardWhileItIsUpAndDragsDismissIt)
{
    EXPECT_EQ(scrollView->keyboardDismissMode(), UIScrollViewKeyboardDismissModeOnDrag);
    // AutoKeyboard sets the drag dismiss mode at once but makes no record; the first keyboard
    // event makes one.
    EXPECT_FALSE(Auto::autoKeyboardItem(*scrollView));

    field->becomeFirstResponder();
    // The keyboard's whole height, though the scroll view starts below the top of the screen.
    EXPECT_EQ(scrollView->contentInset(), withBottom(start, 20 + UIKeyboard::height()));
    // The record made by the show holds the saved inset, which is the start inset.
    auto item = Auto::autoKeyboardItem(*scrollView);
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->hasSave());
    EXPECT_EQ(item->insets(), start);

    field->resignFirstResponder();
    EXPECT_EQ(scrollView->contentInset(), start);
    // The hide drops the save, but the same record stays attached, as the next line checks.
    EXPECT_FALSE(item->hasSave());
    EXPECT_EQ(Auto::autoKeyboardItem(*scrollView), item);
}

TEST_F(AutoKeyboardTest, ShowsBeforeTheHideBuildOnTheSavedInsetAndDoNotAddUp)
{
    // Each show is measured from the saved bottom of 20 and not from the current inset. So 216 and
    // then 252 give 272, and 216 after that gives 236, never 20 + 216 + 252.
    postWillShow(216);
    postWillShow(252);
    EXPECT_EQ(scrollView->contentInset(), withBottom(start, 20 + 252));
    postWillShow(216);
    EXPECT_EQ(scrollView->contentInset(), withBottom(start, 20 + 216));
    postWillHide();
    EXPECT_EQ(scrollView->contentInset(), start);

    // After the hide, the inset in place then is the one the next show saves.
    const UIEdgeInsets changed { 0, 0, 50, 0 };
    scrollView->setContentInset(changed);
    postWillShow(216);
    EXPECT_EQ(scrollView->contentInset(), withBottom(changed, 50 + 216));
    postWillHide();
    EXPECT_EQ(scrollView->contentInset(), changed);
}

// With nothing saved, a hide sets top, left, bottom and right all to 0 rather than to the start
// inset. It still makes a record, one with no save.
TEST_F(AutoKeyboardTest, AHideWithNoShowBeforeItZeroesAllFourInsets)
{
    postWillHide();
    EXPECT_EQ(scrollView->contentInset(), UIEdgeInsets {});
    auto item = Auto::autoKeyboardItem(*scrollView);
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->hasSave());
}

TEST_F(AutoKeyboardTest, AfterTheEndTheKeyboardNoLongerMovesTheInsetAndTheRecordAndDismissModeStay)
{
    postWillShow(216);
    // The show has already saved the start inset. After the end, the hide leaves the bottom at 20
    // + 216 = 236 and the save in place.
    Auto::EndAutoKeyboard(*scrollView);
    postWillHide();
    EXPECT_EQ(scrollView->contentInset(), withBottom(start, 20 + 216));
    auto item = Auto::autoKeyboardItem(*scrollView);
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->hasSave());
    EXPECT_EQ(scrollView->keyboardDismissMode(), UIScrollViewKeyboardDismissModeOnDrag);

    // A scroll view that is gone is not reached.
    auto other = UIView::make<UIScrollView>();
    Auto::AutoKeyboard(other);
    other.reset();
    // This passes by not crashing: the show reaches only the scroll view that is still alive.
    postWillShow(216);
}

TEST_F(AutoKeyboardTest, TheTapActionEndsEditingInTheSuperviewAndTheInsetComesBack)
{
    field->becomeFirstResponder();
    ASSERT_TRUE(UIKeyboard::isVisible());
    // The field sits in this scroll view, so resigning it also hides the keyboard. The hide then
    // restores the start inset.
    Auto::ViewTapFirResignEdit(*scrollView, nullptr);
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(UIKeyboard::isVisible());
    EXPECT_EQ(scrollView->contentInset(), start);
}

} // namespace
