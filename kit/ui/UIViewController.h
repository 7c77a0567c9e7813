#pragma once
// A screen. It owns its view, loaded once and lazily; it receives the appearance callbacks when it
// comes onto or leaves the screen (navigation stack, window root, modal presentation); it holds
// child controllers, presents others modally and performs the segues of its storyboard.
// Controllers are made by UIViewController::make<T>() or by a storyboard, never held by value.

#include "ui/UIResponder.h"

#include "foundation/RunLoop.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class UIView;
class UINavigationController;
class UINavigationItem;
class UIStoryboard;
class UIStoryboardSegue;

class UIViewController : public UIResponder {
public:
    template<typename T = UIViewController, typename... Args>
    static std::shared_ptr<T> make(Args&&... args)
    {
        return std::shared_ptr<T>(new T(std::forward<Args>(args)...));
    }
    ~UIViewController() override;
    std::string className() const override { return "UIViewController"; }

    // How long an animated push, pop, presentation or dismissal takes on the run loop's clock.
    static constexpr double kTransitionDuration = 0.35;

    // --- the view ---
    // Loads the view on first use: loadView, then viewDidLoad.
    std::shared_ptr<UIView> view();
    bool isViewLoaded() const { return m_view != nullptr; }
    void setView(std::shared_ptr<UIView> view) { m_view = std::move(view); }
    // Makes the view. The default makes a plain root view and hands it to the view builder.
    virtual void loadView();
    virtual void viewDidLoad() { }
    // How a storyboard scene lays out the controller's view: fills the given root view (or
    // replaces it with setView), connects the outlets and wires the actions.
    using ViewBuilder = std::function<void(UIViewController&, const std::shared_ptr<UIView>& root)>;
    void setViewBuilder(ViewBuilder builder) { m_viewBuilder = std::move(builder); }
    const ViewBuilder& viewBuilder() const { return m_viewBuilder; }
    // A callback that runs `method` on `controller` while the controller lives: how a builder
    // wires an action to a control without the control keeping its screen alive.
    template<typename T, typename... Args>
    static std::function<void(Args...)> action(T& controller, void (T::*method)(Args...))
    {
        std::weak_ptr<T> weak = controller.template weakSelf<T>();
        return [weak, method](Args... args) {
            if (auto target = weak.lock())
                ((*target).*method)(std::forward<Args>(args)...);
        };
    }

    // --- appearance ---
    virtual void viewWillAppear(bool /*animated*/) { }
    virtual void viewDidAppear(bool /*animated*/) { }
    virtual void viewWillDisappear(bool /*animated*/) { }
    virtual void viewDidDisappear(bool /*animated*/) { }
    // Containers move a controller on and off the screen with these; each change reaches the
    // hooks above once, and then the children whose views are shown.
    void beginAppearanceTransition(bool isAppearing, bool animated);
    void endAppearanceTransition();
    // Between viewWillAppear and viewWillDisappear.
    bool isAppearing() const { return m_appearance == Appearance::Appearing || m_appearance == Appearance::Appeared; }

    // --- title and navigation ---
    const std::optional<std::string>& title() const { return m_title; }
    // Also the navigation item's title.
    void setTitle(std::optional<std::string> title);
    std::shared_ptr<UINavigationItem> navigationItem();
    // The nearest navigation controller among the ancestors.
    std::shared_ptr<UINavigationController> navigationController() const;

    // --- child controllers ---
    std::shared_ptr<UIViewController> parentViewController() const { return m_parent.lock(); }
    const std::vector<std::shared_ptr<UIViewController>>& childViewControllers() const { return m_children; }
    // Sends willMoveToParentViewController(this) to the child; the caller sends didMove... once
    // the child's view is in place.
    void addChildViewController(const std::shared_ptr<UIViewController>& child);
    // Sends didMoveToParentViewController(nullptr); the caller sent willMove...(nullptr) before.
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(const std::shared_ptr<UIViewController>& /*parent*/) { }
    virtual void didMoveToParentViewController(const std::shared_ptr<UIViewController>& /*parent*/) { }

    // --- modal presentation ---
    // The presented controller's view goes on top of the window; the presenter is the outermost
    // container of this controller. The completion runs once the presentation has finished.
    void presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated,
        std::function<void()> completion = nullptr);
    // Dismisses what this controller presents, or else the presentation it is part of.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = nullptr);
    std::shared_ptr<UIViewController> presentedViewController() const;
    std::shared_ptr<UIViewController> presentingViewController() const;

    // --- storyboard ---
    // The storyboard this controller was made from, if any.
    std::shared_ptr<UIStoryboard> storyboard() const { return m_storyboard; }
    // Makes the segue's destination, lets prepareForSegue see it, then shows it.
    void performSegueWithIdentifier(const std::string& identifier, const std::any& sender);
    virtual void prepareForSegue(const std::shared_ptr<UIStoryboardSegue>& /*segue*/, const std::any& /*sender*/) { }

    virtual void didReceiveMemoryWarning() { }

protected:
    UIViewController() = default;

    // The children that share this controller's appearance changes: by default those whose
    // views are inside this controller's view.
    virtual std::vector<std::shared_ptr<UIViewController>> childViewControllersForAppearance() const;

    // One transition at a time per container. startTransition first finishes the one in flight
    // and keeps `finish`; the caller then runs the will-callbacks and commits: an animated
    // transition finishes after kTransitionDuration on the run loop, an unanimated one at once.
    // A commit whose transition was already finished (a change made inside a callback) does nothing.
    std::uint64_t startTransition(std::function<void()> finish);
    void commitTransition(std::uint64_t transition, bool animated);
    void completeTransitionNow();

private:
    friend class UIStoryboard;
    friend class UIWindow;
    friend class UINavigationController;

    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    std::shared_ptr<UIViewController> outermostContainer();
    // Takes the presented chain above this controller off the screen at once.
    void tearDownPresentedChain();

    std::shared_ptr<UIView> m_view;
    bool m_loadingView { false };
    ViewBuilder m_viewBuilder;
    Appearance m_appearance { Appearance::Disappeared };
    bool m_appearanceAnimated { false };
    std::optional<std::string> m_title;
    std::shared_ptr<UINavigationItem> m_navigationItem;
    std::weak_ptr<UIViewController> m_parent;
    std::vector<std::shared_ptr<UIViewController>> m_children;
    std::shared_ptr<UIViewController> m_presented;
    std::weak_ptr<UIViewController> m_presenting;
    std::shared_ptr<UIStoryboard> m_storyboard;
    std::string m_sceneIdentifier;
    std::function<void()> m_transitionFinish;
    std::uint64_t m_transitionId { 0 };
    RunLoop::TimerId m_transitionTimer { 0 };
};
