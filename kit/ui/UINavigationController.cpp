/*
 * Keeps the stack in the inherited children list and shows its top in a screen-sized container.
 * Each change validates its input, finishes any running transition, updates the children and calls
 * showTop. showTop inserts the new top's view and drives the appearance callbacks. It defers the
 * old view's removal and the parent callbacks to the transition's completion. m_shown is the
 * controller on screen, and m_generation counts show attempts so that a stack change made while a
 * view loads can be detected.
 */
#include "ui/UINavigationController.h"

#include "ui/UIScreen.h"
#include "ui/UIView.h"

#include <algorithm>

std::shared_ptr<UINavigationController> UINavigationController::initWithRootViewController(const std::shared_ptr<UIViewController>& root)
{
    auto navigation = make<UINavigationController>();
    if (root)
        navigation->pushViewController(root, false);
    return navigation;
}

std::shared_ptr<UIViewController> UINavigationController::topViewController() const
{
    return m_children.empty() ? nullptr : m_children.back();
}

std::shared_ptr<UIViewController> UINavigationController::visibleViewController() const
{
    if (auto presented = presentedViewController())
        return presented;
    return topViewController();
}

void UINavigationController::setNavigationBarHidden(bool hidden, bool) { m_navigationBarHidden = hidden; }

CGRect UINavigationController::navigationBarFrame()
{
    return CGRectMake(0, kStatusBarHeight, UIScreen::mainScreen().bounds().width(), kNavigationBarHeight);
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::childViewControllersForAppearance() const
{
    // Only the shown screen receives forwarded appearance callbacks, not the rest of the stack.
    if (auto shown = m_shown.lock())
        return { shown };
    return {};
}

void UINavigationController::loadView()
{
    auto container = UIView::make(UIScreen::mainScreen().bounds());
    setView(container);
    auto top = topViewController();
    if (!top)
        return;
    // Bumping the generation before reading top->view() lets a push or pop made during that load
    // be detected.
    auto generation = ++m_generation;
    auto view = top->view();
    // The top screen's loading may have changed the stack and shown another screen already.
    if (generation != m_generation || m_shown.lock() || !view)
        return;
    m_shown = top;
    view->setFrame(container->bounds());
    container->addSubview(view);
}

void UINavigationController::pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated)
{
    if (!controller)
        return;
    // Duplicates and nested navigation controllers are reported and ignored, and the stack stays
    // as it was.
    if (std::find(m_children.begin(), m_children.end(), controller) != m_children.end()) {
        reportProgrammingError("Pushing the same view controller instance (" + controller->className() + ") more than once is not supported");
        return;
    }
    if (std::dynamic_pointer_cast<UINavigationController>(controller)) {
        reportProgrammingError("Pushing a navigation controller is not supported");
        return;
    }
    // Finishing the running transition first makes its deferred removal and callbacks happen
    // before this change.
    completeTransitionNow();
    addChildViewController(controller);
    showTop(animated, {}, { controller });
}

std::shared_ptr<UIViewController> UINavigationController::popViewControllerAnimated(bool animated)
{
    completeTransitionNow();
    if (m_children.size() < 2)
        return nullptr;
    // Popping one means popping to the controller second from the top: with A, B, C it pops to B
    // and returns C.
    auto popped = popToViewController(m_children[m_children.size() - 2], animated);
    return popped.empty() ? nullptr : popped.back();
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::popToRootViewControllerAnimated(bool animated)
{
    completeTransitionNow();
    if (m_children.empty())
        return {};
    return popToViewController(m_children.front(), animated);
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::popToViewController(const std::shared_ptr<UIViewController>& controller, bool animated)
{
    completeTransitionNow();
    auto it = std::find(m_children.begin(), m_children.end(), controller);
    if (it == m_children.end()) {
        reportProgrammingError("Tried to pop to a view controller that doesn't exist");
        return {};
    }
    // Everything above the target, bottom first: popping to A in A, B, C returns B, C. Popping to
    // the top returns empty without calling showTop.
    std::vector<std::shared_ptr<UIViewController>> popped(it + 1, m_children.end());
    if (popped.empty())
        return {};
    for (auto& removed : popped)
        removed->willMoveToParentViewController(nullptr);
    m_children.erase(it + 1, m_children.end());
    showTop(animated, popped, {});
    return popped;
}

void UINavigationController::setViewControllers(const std::vector<std::shared_ptr<UIViewController>>& controllers, bool animated)
{
    for (size_t i = 0; i < controllers.size(); ++i) {
        // Nulls, and any controller already earlier in the list, are rejected before anything
        // changes.
        if (!controllers[i] || std::find(controllers.begin(), controllers.begin() + static_cast<long>(i), controllers[i]) != controllers.begin() + static_cast<long>(i)) {
            reportProgrammingError("setViewControllers: needs distinct, present view controllers");
            return;
        }
    }
    completeTransitionNow();
    auto contains = [](const std::vector<std::shared_ptr<UIViewController>>& list, const std::shared_ptr<UIViewController>& c) {
        return std::find(list.begin(), list.end(), c) != list.end();
    };
    std::vector<std::shared_ptr<UIViewController>> removed, added;
    // Controllers in both lists get no parent callbacks; only leaving ones get willMove and only
    // arriving ones get addChildViewController.
    for (auto& current : m_children) {
        if (!contains(controllers, current))
            removed.push_back(current);
    }
    for (auto& removedOne : removed)
        removedOne->willMoveToParentViewController(nullptr);
    for (auto& wanted : controllers) {
        if (!contains(m_children, wanted)) {
            addChildViewController(wanted);
            added.push_back(wanted);
        }
    }
    m_children = controllers;
    showTop(animated, removed, added);
}

void UINavigationController::showTop(bool animated, std::vector<std::shared_ptr<UIViewController>> removed,
    std::vector<std::shared_ptr<UIViewController>> added)
{
    // Runs later, so it captures the lists by value. A removed controller loses its parent only if
    // it is still parented here and was not put back. An added one gets didMove only if it is
    // still parented here.
    auto moveParents = [this, removed, added] {
        for (auto& gone : removed) {
            if (gone->m_parent.lock().get() == this && std::find(m_children.begin(), m_children.end(), gone) == m_children.end()) {
                gone->m_parent.reset();
                gone->didMoveToParentViewController(nullptr);
            }
        }
        auto me = self<UIViewController>();
        for (auto& came : added) {
            if (came->m_parent.lock() == me)
                came->didMoveToParentViewController(me);
        }
    };

    auto target = topViewController();
    auto old = m_shown.lock();
    // Without a loaded view, or when the top is already shown, only the parent callbacks are due.
    if (!isViewLoaded() || target == old) {
        moveParents();
        return;
    }
    auto generation = ++m_generation;
    // Reading target->view() may load it, and that load may change the stack. A moved-on
    // generation means the newer change has already shown its screen.
    std::shared_ptr<UIView> targetView = target ? target->view() : nullptr;
    if (generation != m_generation) {
        // The new screen's loading changed the stack again, and that change is on screen now.
        moveParents();
        return;
    }

    m_shown = target;
    bool callbacks = isAppearing();
    auto container = view();
    if (targetView) {
        targetView->setFrame(container->bounds());
        // Screens stay beneath what is laid over the container (toasts, the loading indicator):
        // the new one goes just above the screen it replaces.
        if (targetView->superview() == container)
            targetView->removeFromSuperview();
        const auto& subviews = container->subviews();
        std::size_t index = 0;
        // With the old view at index 0 and an overlay at 1, the new view goes in at 1, under the
        // overlay.
        if (old && old->isViewLoaded()) {
            auto found = std::find(subviews.begin(), subviews.end(), old->view());
            if (found != subviews.end())
                index = static_cast<std::size_t>(found - subviews.begin()) + 1;
        }
        container->insertSubview(targetView, index);
    }
    auto transition = startTransition([this, old, target, callbacks, moveParents] {
        // The old view leaves only if it has not become the shown one again and is still in this
        // container.
        if (old && old != m_shown.lock() && old->isViewLoaded() && old->view()->superview() == view())
            old->view()->removeFromSuperview();
        if (callbacks) {
            if (old)
                old->endAppearanceTransition();
            if (target)
                target->endAppearanceTransition();
        }
        moveParents();
    });
    if (callbacks) {
        if (old)
            old->beginAppearanceTransition(false, animated);
        // The target's begin call is skipped if the old screen's disappearance changed the stack
        // again.
        if (target && generation == m_generation)
            target->beginAppearanceTransition(true, animated);
    }
    // Animation is requested only while this controller is appearing.
    commitTransition(transition, animated && callbacks);
}
