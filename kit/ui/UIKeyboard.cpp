/*
 * Tracks the keyboard's visibility and height in file statics and posts will/did show and hide
 * pairs carrying the end frame and duration. show and hide come from the device. moveFocus and
 * dropFocus come from text inputs, where a handing-over flag keeps the keyboard up while focus
 * moves between inputs.
 */
#include "ui/UIKeyboard.h"

#include "foundation/NSNotificationCenter.h"
#include "foundation/UIKeyboardNotifications.h"
#include "ui/UIScreen.h"
#include "ui/UIView.h"

namespace {

constexpr CGFloat kDefaultHeight = 216;

bool s_visible = false;
// True only while moveFocus resigns the previous first responder.
bool s_handingOver = false;
CGFloat s_height = kDefaultHeight;

void post(const NSNotificationName& name)
{
    // The frame is computed at posting time from the current height and the main screen's bounds.
    NSNotificationCenter::defaultCenter().postNotificationName(name, nullptr,
        { { UIKeyboardFrameEndUserInfoKey, UIKeyboard::frame() },
            { UIKeyboardAnimationDurationUserInfoKey, UIKeyboard::animationDuration() } });
}

} // namespace

bool UIKeyboard::isVisible() { return s_visible; }

CGFloat UIKeyboard::height() { return s_height; }

void UIKeyboard::show(CGFloat height)
{
    s_height = height;
    s_visible = true;
    post(UIKeyboardWillShowNotification);
    post(UIKeyboardDidShowNotification);
}

void UIKeyboard::hide()
{
    // Resigning the focus puts the keyboard away with its notifications.
    if (auto responder = UIView::currentFirstResponder())
        responder->resignFirstResponder();
    // If resigning left a first responder in place, the focus is cleared here anyway.
    if (UIView::currentFirstResponder())
        UIView::setCurrentFirstResponder(nullptr);
    if (!s_visible)
        return;
    s_visible = false;
    post(UIKeyboardWillHideNotification);
    post(UIKeyboardDidHideNotification);
}

void UIKeyboard::reset()
{
    UIView::setCurrentFirstResponder(nullptr);
    s_visible = false;
    s_handingOver = false;
    s_height = kDefaultHeight;
}

CGRect UIKeyboard::frame()
{
    CGRect screen = UIScreen::mainScreen().bounds();
    // On a 320 × 480 screen at the default height of 216, the frame is (0, 264, 320, 216).
    return CGRectMake(0, screen.height() - height(), screen.width(), height());
}

void UIKeyboard::moveFocus(const std::shared_ptr<UIView>& view)
{
    auto previous = UIView::currentFirstResponder();
    if (!view || previous == view)
        return;
    if (previous) {
        // Set around the resignation so that dropFocus, if reached from it, neither hides the
        // keyboard nor posts.
        s_handingOver = true;
        previous->resignFirstResponder();
        s_handingOver = false;
    }
    UIView::setCurrentFirstResponder(view);
    if (!s_visible) {
        s_visible = true;
        post(UIKeyboardWillShowNotification);
        post(UIKeyboardDidShowNotification);
    }
}

void UIKeyboard::dropFocus(const UIView& view)
{
    if (UIView::currentFirstResponder().get() != &view)
        return;
    UIView::setCurrentFirstResponder(nullptr);
    if (s_visible && !s_handingOver) {
        s_visible = false;
        post(UIKeyboardWillHideNotification);
        post(UIKeyboardDidHideNotification);
    }
}
