/*
 * Implements swapping the window's root controller and showing the window, sending appearance
 * callbacks only while the window is visible.
 */
#include "ui/UIWindow.h"

#include "ui/UIApplication.h"
#include "ui/UIViewController.h"

UIWindow::UIWindow(CGRect frame)
    : UIView(frame)
{
    // Because the window starts hidden, a root set before makeKeyAndVisible gets no callbacks
    // until the window is shown.
    setHidden(true);
}

std::shared_ptr<UIWindow> UIWindow::window() const
{
    return std::static_pointer_cast<UIWindow>(const_cast<UIWindow*>(this)->shared_from_this());
}

void UIWindow::setRootViewController(const std::shared_ptr<UIViewController>& controller)
{
    auto old = m_rootViewController;
    if (old == controller)
        return;
    bool callbacks = !isHidden();
    if (old) {
        old->completeTransitionNow();
        // The old root's presented stack is torn down before the swap.
        old->tearDownPresentedChain();
    }
    auto view = controller ? controller->view() : nullptr;
    // Covers a new root whose view loading set yet another root.
    if (m_rootViewController != old)
        return; // loading the new root's view already replaced the root
    m_rootViewController = controller;

    if (callbacks) {
        if (old)
            old->beginAppearanceTransition(false, false);
        if (controller)
            controller->beginAppearanceTransition(true, false);
    }
    // The old view is removed only if it is still a direct subview of this window.
    if (old && old->isViewLoaded() && old->view()->superview().get() == this)
        old->view()->removeFromSuperview();
    if (view) {
        view->setFrame(bounds());
        // Index 0 keeps the root view below any presented views.
        insertSubview(view, 0);
    }
    if (callbacks) {
        if (old)
            old->endAppearanceTransition();
        if (controller)
            controller->endAppearanceTransition();
    }
}

void UIWindow::makeKeyAndVisible()
{
    UIApplication::sharedApplication()->setKeyWindow(std::static_pointer_cast<UIWindow>(shared_from_this()));
    // The window becomes key every time, but the appearance callbacks fire only on the first show.
    if (!isHidden())
        return;
    setHidden(false);
    if (m_rootViewController && !m_rootViewController->isAppearing()) {
        m_rootViewController->beginAppearanceTransition(true, false);
        m_rootViewController->endAppearanceTransition();
    }
}

bool UIWindow::isKeyWindow() const
{
    return UIApplication::sharedApplication()->keyWindow().get() == this;
}
