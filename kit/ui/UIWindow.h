#pragma once
// The window: the top of the view tree. Its root view controller's view is its first subview;
// views of controllers presented modally go above it, so the last subview is the top-most
// content. A window starts hidden; makeKeyAndVisible shows it and makes it the key window.

#include "ui/UIView.h"

#include <memory>

class UIViewController;

class UIWindow : public UIView {
public:
    static std::shared_ptr<UIWindow> initWithFrame(CGRect frame) { return UIView::make<UIWindow>(frame); }
    std::string className() const override { return "UIWindow"; }

    std::shared_ptr<UIWindow> window() const override;

    std::shared_ptr<UIViewController> rootViewController() const { return m_rootViewController; }
    // Replaces the root: whatever the old root presented goes, its view leaves the window, and
    // the new root's view takes its place, with the appearance callbacks while the window shows.
    void setRootViewController(const std::shared_ptr<UIViewController>& controller);

    void makeKeyAndVisible();
    bool isKeyWindow() const;

protected:
    friend class UIView;
    explicit UIWindow(CGRect frame);

private:
    std::shared_ptr<UIViewController> m_rootViewController;
};
