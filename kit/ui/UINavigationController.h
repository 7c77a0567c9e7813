#pragma once
// A stack of screens of which the top one is shown. Its children are the stack, bottom first.
// Animated pushes and pops finish after kTransitionDuration on the run loop; the appearance
// callbacks reach the screens only while the navigation controller itself is on screen.

#include "ui/Geometry.h"
#include "ui/UIViewController.h"

#include <cstdint>
#include <memory>
#include <vector>

class UINavigationController : public UIViewController {
public:
    static std::shared_ptr<UINavigationController> initWithRootViewController(const std::shared_ptr<UIViewController>& root);
    std::string className() const override { return "UINavigationController"; }

    void pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated);
    // The popped controller; nullptr when only the root is left.
    std::shared_ptr<UIViewController> popViewControllerAnimated(bool animated);
    // The popped controllers, bottom first.
    std::vector<std::shared_ptr<UIViewController>> popToRootViewControllerAnimated(bool animated);
    std::vector<std::shared_ptr<UIViewController>> popToViewController(const std::shared_ptr<UIViewController>& controller, bool animated);
    void setViewControllers(const std::vector<std::shared_ptr<UIViewController>>& controllers, bool animated);

    const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return childViewControllers(); }
    std::shared_ptr<UIViewController> topViewController() const;
    // What the user sees of this stack: a controller presented over it, else the top one.
    std::shared_ptr<UIViewController> visibleViewController() const;

    // The bar shows the top controller's navigationItem (title or title view, back button).
    bool isNavigationBarHidden() const { return m_navigationBarHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    // Where the bar stands: below the status bar, across the screen. A title view takes this frame.
    static CGRect navigationBarFrame();
    static constexpr CGFloat kNavigationBarHeight = 44;
    static constexpr CGFloat kStatusBarHeight = 20;

    void loadView() override;

protected:
    UINavigationController() = default;
    friend class UIViewController;

    std::vector<std::shared_ptr<UIViewController>> childViewControllersForAppearance() const override;

private:
    // Brings the shown screen in line with the top of the stack. `removed` leave their parent
    // and `added` get didMoveToParentViewController once the transition has finished.
    void showTop(bool animated, std::vector<std::shared_ptr<UIViewController>> removed,
        std::vector<std::shared_ptr<UIViewController>> added);

    std::weak_ptr<UIViewController> m_shown;
    bool m_navigationBarHidden { false };
    std::uint64_t m_generation { 0 };
};
