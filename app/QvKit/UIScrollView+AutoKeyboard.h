#pragma once
// A scroll view that makes room for the keyboard: while the keyboard is shown the bottom content
// inset grows by the keyboard's height, inside an animation block of the keyboard's duration, and
// the hide puts the inset saved at the first show back. Further shows before the hide build on
// the saved inset, so they never add up. The record of the saved inset (AutoKeyboardItem) stays
// with the scroll view as an associated value.
//
//   UIScrollViewAutoKeyboard::AutoKeyboard(scrollView);

#include "ui/Geometry.h"

#include <memory>

class NSNotification;
class NSObject;
class UIScrollView;

// The inset saved before the keyboard came, and whether it is still to be restored.
class AutoKeyboardItem {
public:
    UIEdgeInsets insets() const { return m_insets; }
    void setInsets(UIEdgeInsets insets) { m_insets = insets; }
    bool hasSave() const { return m_hasSave; }
    void setHasSave(bool hasSave) { m_hasSave = hasSave; }

private:
    UIEdgeInsets m_insets;
    bool m_hasSave { false };
};

class UIScrollViewAutoKeyboard {
public:
    // Observes the keyboard's will-show and will-hide from any sender, for as long as the scroll
    // view lives, and dismisses the keyboard when the user drags the content.
    static void AutoKeyboard(const std::shared_ptr<UIScrollView>& scrollView);
    // Stops observing; the record and the dismiss mode stay.
    static void EndAutoKeyboard(UIScrollView& scrollView);

    static void KeyboardWillShowNotification(UIScrollView& scrollView, const NSNotification& notification);
    static void KeyboardWillHideNotification(UIScrollView& scrollView, const NSNotification& notification);

    // Saves `insets` unless an earlier show saved some not yet restored; returns the saved ones.
    static UIEdgeInsets setAutoKeyboardItem(UIScrollView& scrollView, UIEdgeInsets insets);
    // Puts the saved inset back (zero insets when nothing was ever saved) and returns it.
    static UIEdgeInsets clearAutoKeyboardItem(UIScrollView& scrollView);
    // Absent until the first show or hide.
    static std::shared_ptr<AutoKeyboardItem> autoKeyboardItem(const UIScrollView& scrollView);

    // A tap's action: ends editing in the scroll view's superview, which takes the keyboard away.
    static void ViewTapFirResignEdit(UIScrollView& scrollView, const std::shared_ptr<NSObject>& sender);
};
