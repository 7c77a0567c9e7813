#pragma once
// How the device's finger reaches a view. A tap lands at the centre of the part of the view that
// is on screen (UIView::visibleRectInRoot: a row half scrolled out of its table is tapped in its
// shown half; one scrolled out entirely cannot be tapped). It reaches its point only when every
// ancestor of the view is shown and takes user interaction, and no view in front covers the
// point: a later sibling of the view or of one of its ancestors that is shown, takes user
// interaction and shows at that point (a loading overlay over the screen, say). A view that does
// not take user interaction itself (a label, an image) lets the tap through to its superview, as
// does a view in front that does not take it.
//
// A tap that reaches its view goes first to the view itself (a control sends touch-up-inside, a
// text field or text view takes the keyboard focus), otherwise to the nearest view, the view
// itself or an ancestor, with an enabled tap recognizer for that many taps and fingers. Unless
// that recognizer cancels touches in its view, the tap then goes on to the nearest view that
// handles taps inside it (a table or collection cell, which selects its row).

#include <memory>

class UIView;

// Returns true when something took the tap.
bool deliverTap(const std::shared_ptr<UIView>& view, unsigned taps = 1, unsigned touches = 1);
// The view that would stop a tap aimed at `view`: the view or ancestor that is hidden, the
// ancestor that takes no interaction or that clips the view away, or the view in front that covers
// it; nullptr when the tap would reach it.
std::shared_ptr<UIView> viewBlockingTap(const std::shared_ptr<UIView>& view);
