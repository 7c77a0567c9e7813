#pragma once
// How the device's finger reaches a view. A tap lands at the centre of the view it is aimed at.
// It reaches the view only when the view and all its ancestors are shown (not hidden, not
// transparent) and take user interaction, and no view in front covers the point: a later sibling
// of the view or of one of its ancestors that is shown, takes user interaction and whose frame
// holds the point (a loading overlay over the screen, say). A view in front that does not take
// user interaction lets the tap through.
//
// A tap that reaches its view goes first to the view itself (a control sends touch-up-inside, a
// text field or text view takes the keyboard focus), otherwise to the nearest view, the view
// itself or an ancestor, with an enabled tap recognizer for that many taps and fingers.

#include <memory>

class UIView;

// Returns true when something took the tap.
bool deliverTap(const std::shared_ptr<UIView>& view, unsigned taps = 1, unsigned touches = 1);
// The view that would stop a tap aimed at `view`: the view or ancestor that is hidden or takes
// no interaction, or the view in front that covers it; nullptr when the tap would reach it.
std::shared_ptr<UIView> viewBlockingTap(const std::shared_ptr<UIView>& view);
