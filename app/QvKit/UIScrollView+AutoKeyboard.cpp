/*
 * Makes room for the keyboard through two notification handlers: the show handler saves the
 * current inset once through setAutoKeyboardItem and adds the keyboard's height to it, and the
 * hide handler restores it through clearAutoKeyboardItem. The saved inset and its flag live in an
 * AutoKeyboardItem kept on the scroll view under the address of a file-local key.
 */
#include "QvKit/UIScrollView+AutoKeyboard.h"

#include "foundation/NSNotificationCenter.h"
#include "foundation/UIKeyboardNotifications.h"
#include "ui/UIScrollView.h"

namespace {

// Only its address matters; it tells this record apart from the view's other associated values.
const char autoKeyboardItemKey = 0;

// The scroll view's record, made and kept on it when it has none.
std::shared_ptr<AutoKeyboardItem> ensureItem(UIScrollView& scrollView)
{
    auto item = UIScrollViewAutoKeyboard::autoKeyboardItem(scrollView);
    if (!item) {
        item = std::make_shared<AutoKeyboardItem>();
        scrollView.setAssociatedValue(&autoKeyboardItemKey, item);
    }
    return item;
}

} // namespace

void UIScrollViewAutoKeyboard::AutoKeyboard(const std::shared_ptr<UIScrollView>& scrollView)
{
    if (!scrollView)
        return;
    auto& center = NSNotificationCenter::defaultCenter();
    // The lambdas capture nothing: the centre hands back the scroll view registered as target, and
    // it is cast back here.
    center.addObserver(scrollView, [](NSObject& target, const NSNotification& note) {
        KeyboardWillShowNotification(static_cast<UIScrollView&>(target), note);
    }, UIKeyboardWillShowNotification, nullptr);
    center.addObserver(scrollView, [](NSObject& target, const NSNotification& note) {
        KeyboardWillHideNotification(static_cast<UIScrollView&>(target), note);
    }, UIKeyboardWillHideNotification, nullptr);
    scrollView->setKeyboardDismissMode(UIScrollViewKeyboardDismissModeOnDrag);
}

void UIScrollViewAutoKeyboard::EndAutoKeyboard(UIScrollView& scrollView)
{
    auto& center = NSNotificationCenter::defaultCenter();
    center.removeObserver(&scrollView, UIKeyboardWillShowNotification, nullptr);
    center.removeObserver(&scrollView, UIKeyboardWillHideNotification, nullptr);
}

void UIScrollViewAutoKeyboard::KeyboardWillShowNotification(UIScrollView& scrollView, const NSNotification& notification)
{
    // The frame is in screen coordinates and taken whole, whatever part of the screen the scroll
    // view covers.
    const CGRect keyboardFrame = notification.userInfoValue<CGRect>(UIKeyboardFrameEndUserInfoKey);
    const double duration = notification.userInfoValue<double>(UIKeyboardAnimationDurationUserInfoKey);
    UIView::beginAnimations();
    UIView::setAnimationDuration(duration);
    // Example: with a bottom inset of 0, a 216-point keyboard gives 216; a second show of 258
    // before the hide starts again from the saved 0 and gives 258, not 474.
    UIEdgeInsets insets = setAutoKeyboardItem(scrollView, scrollView.contentInset());
    insets.bottom += keyboardFrame.height();
    scrollView.setContentInset(insets);
    UIView::commitAnimations();
}

void UIScrollViewAutoKeyboard::KeyboardWillHideNotification(UIScrollView& scrollView, const NSNotification&)
{
    // Not animated; the inset is applied inside clearAutoKeyboardItem and set again here with the
    // same value.
    scrollView.setContentInset(clearAutoKeyboardItem(scrollView));
}

UIEdgeInsets UIScrollViewAutoKeyboard::setAutoKeyboardItem(UIScrollView& scrollView, UIEdgeInsets insets)
{
    auto item = ensureItem(scrollView);
    if (item->hasSave())
        return item->insets();
    item->setHasSave(true);
    item->setInsets(insets);
    return insets;
}

UIEdgeInsets UIScrollViewAutoKeyboard::clearAutoKeyboardItem(UIScrollView& scrollView)
{
    if (auto item = autoKeyboardItem(scrollView)) {
        scrollView.setContentInset(item->insets());
        // Clearing the flag lets the next show save the inset of that moment.
        item->setHasSave(false);
        return item->insets();
    }
    // A hide before any show makes the record and applies its default insets.
    return ensureItem(scrollView)->insets();
}

std::shared_ptr<AutoKeyboardItem> UIScrollViewAutoKeyboard::autoKeyboardItem(const UIScrollView& scrollView)
{
    return scrollView.associated<std::shared_ptr<AutoKeyboardItem>>(&autoKeyboardItemKey);
}

void UIScrollViewAutoKeyboard::ViewTapFirResignEdit(UIScrollView& scrollView, const std::shared_ptr<NSObject>&)
{
    // The sender is not used; with no superview nothing happens.
    if (auto superview = scrollView.superview())
        superview->endEditing(true);
}
