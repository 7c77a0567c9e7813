#pragma once
// The on-screen keyboard: it comes up when a text field or text view takes the keyboard focus and
// goes when the focus goes, posting the platform's will/did show and hide notifications with its
// final frame (along the bottom of the screen) and animation duration. Moving the focus from one
// text input to another keeps it up and posts nothing.

#include "ui/Geometry.h"

#include <memory>

class UIView;

class UIKeyboard {
public:
    static bool isVisible();
    // Along the bottom of the main screen.
    static CGRect frame();
    static CGFloat height();
    static double animationDuration() { return 0.25; }

    // The keyboard as the person brings it up or puts it away (the device's keyboard command):
    // show posts will/did show with a frame of that height, even when it is up already (a
    // keyboard that changes its height); hide ends the focus and posts will/did hide.
    static void show(CGFloat height);
    static void hide();
    // Down, without focus, at its usual height, posting nothing (between tests).
    static void reset();

    // For text inputs. moveFocus makes `view` the first responder, resigning the one before (the
    // keyboard stays up between the two); dropFocus ends `view`'s focus.
    static void moveFocus(const std::shared_ptr<UIView>& view);
    static void dropFocus(const UIView& view);
};
