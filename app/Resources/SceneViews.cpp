/*
 * Builds the shared system button: titled, named by an accessibility identifier, framed, added to
 * its parent, and sending its action to the screen on a touch-up inside.
 */
#include "Resources/SceneViews.h"

#include "ui/UIButton.h"
#include "ui/UIViewController.h"

std::shared_ptr<UIButton> addActionButton(UIViewController& screen, const std::shared_ptr<UIView>& parent,
    const std::string& title, const std::string& identifier, CGRect frame, UIControl::Action action)
{
    auto button = UIButton::buttonWithType(UIButtonTypeSystem);
    button->setTitle(title, UIControlStateNormal);
    button->setAccessibilityIdentifier(identifier);
    button->setFrame(frame);
    // The screen itself is the target, and the action is moved in.
    button->addTarget(screen.self<NSObject>(), std::move(action), UIControlEventTouchUpInside);
    parent->addSubview(button);
    return button;
}
