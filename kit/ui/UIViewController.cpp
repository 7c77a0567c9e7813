/*
 * Implements the controller's lazy view loading, its appearance states, child containment, modal
 * presentation and segues. Appearance moves Disappeared, Appearing, Appeared, Disappearing through
 * paired begin and end calls, which cascade to the children whose views are shown. Presentation
 * state lives only on the outermost container: m_presented points up the stack and m_presenting
 * points back down. Each container runs one transition at a time: startTransition stores the
 * finish, the will-callbacks run, then commitTransition finishes it at once or after
 * kTransitionDuration on the main run loop.
 */
#include "ui/UIViewController.h"

#include "ui/UINavigationController.h"
#include "ui/UINavigationItem.h"
#include "ui/UIScreen.h"
#include "ui/UIStoryboard.h"
#include "ui/UIStoryboardSegue.h"
#include "ui/UIView.h"
#include "ui/UIWindow.h"

#include <algorithm>

UIViewController::~UIViewController()
{
    // Drops a pending transition timer. Its callback would find the weak reference expired anyway,
    // so an unfinished transition's finish never runs.
    if (m_transitionTimer)
        RunLoop::main().cancel(m_transitionTimer);
}

// --- the view ---

std::shared_ptr<UIView> UIViewController::view()
{
    if (m_view)
        return m_view;
    // This guards against re-entry: a loadView, view builder or override that asks for the view
    // while loading gets null and an error instead of recursing.
    if (m_loadingView) {
        reportProgrammingError(className() + " asked for its view while loading it");
        return nullptr;
    }
    m_loadingView = true;
    loadView();
    m_loadingView = false;
    // A loadView override that sets no view still gets a screen-sized one, so viewDidLoad always
    // sees m_view set.
    if (!m_view)
        m_view = UIView::make(UIScreen::mainScreen().bounds());
    viewDidLoad();
    return m_view;
}

void UIViewController::loadView()
{
    auto root = UIView::make(UIScreen::mainScreen().bounds());
    // The root is stored before the builder runs, so the builder can replace it through setView.
    m_view = root;
    if (m_viewBuilder)
        m_viewBuilder(*this, root);
}

// --- appearance ---

void UIViewController::beginAppearanceTransition(bool isAppearing, bool animated)
{
    // Appearing and Appeared both count as appearing, so a second begin(true) while Appeared sends
    // no second viewWillAppear. A begin in the opposite direction mid-transition flips the state.
    if (isAppearing == this->isAppearing())
        return;
    m_appearance = isAppearing ? Appearance::Appearing : Appearance::Disappearing;
    m_appearanceAnimated = animated;
    // This holds a strong reference, so a callback that drops the last owner cannot destroy this
    // controller mid-call.
    auto keep = self<UIViewController>();
    if (isAppearing)
        viewWillAppear(animated);
    else
        viewWillDisappear(animated);
    for (auto& child : childViewControllersForAppearance())
        child->beginAppearanceTransition(isAppearing, animated);
}

void UIViewController::endAppearanceTransition()
{
    auto keep = self<UIViewController>();
    // Finishes whichever direction began, with the animated flag recorded at begin. With no
    // pending begin it returns without touching the children.
    if (m_appearance == Appearance::Appearing) {
        m_appearance = Appearance::Appeared;
        viewDidAppear(m_appearanceAnimated);
    } else if (m_appearance == Appearance::Disappearing) {
        m_appearance = Appearance::Disappeared;
        viewDidDisappear(m_appearanceAnimated);
    } else {
        return;
    }
    // Iterates over a copy because callbacks may add or remove children. Only children still
    // mid-transition are ended, so a child added after the begin gets no did-callback.
    for (auto& child : std::vector(m_children)) {
        if (child->m_appearance == Appearance::Appearing || child->m_appearance == Appearance::Disappearing)
            child->endAppearanceTransition();
    }
}

std::vector<std::shared_ptr<UIViewController>> UIViewController::childViewControllersForAppearance() const
{
    std::vector<std::shared_ptr<UIViewController>> shown;
    // With no loaded view, no child counts as shown.
    if (!m_view)
        return shown;
    for (auto& child : m_children) {
        if (child->m_view && child->m_view->isDescendantOfView(m_view.get()))
            shown.push_back(child);
    }
    return shown;
}

std::uint64_t UIViewController::startTransition(std::function<void()> finish)
{
    // Any transition in flight finishes first, so its finish runs before the new one is stored.
    // The returned id is what commitTransition checks.
    completeTransitionNow();
    m_transitionFinish = std::move(finish);
    return ++m_transitionId;
}

void UIViewController::commitTransition(std::uint64_t transition, bool animated)
{
    // Nothing happens if the id is stale, the transition already finished (for example, a
    // will-callback started another one), or a timer is already scheduled.
    if (transition != m_transitionId || !m_transitionFinish || m_transitionTimer)
        return;
    if (!animated) {
        completeTransitionNow();
        return;
    }
    std::weak_ptr<UIViewController> weak = self<UIViewController>();
    // The weak capture keeps a pending timer from holding the controller alive. The id check stops
    // an older timer from finishing a newer transition.
    m_transitionTimer = RunLoop::main().after(kTransitionDuration, [weak, transition] {
        auto controller = weak.lock();
        if (!controller || controller->m_transitionId != transition)
            return;
        // The id is cleared before completing, so completeTransitionNow does not try to cancel the
        // timer that is firing.
        controller->m_transitionTimer = 0;
        controller->completeTransitionNow();
    });
}

void UIViewController::completeTransitionNow()
{
    if (m_transitionTimer) {
        RunLoop::main().cancel(m_transitionTimer);
        m_transitionTimer = 0;
    }
    if (!m_transitionFinish)
        return;
    // The finish is moved out and cleared before the call, so it runs at most once, and a finish
    // that re-enters or starts another transition sees none pending.
    auto finish = std::move(m_transitionFinish);
    m_transitionFinish = nullptr;
    auto keep = self<UIViewController>();
    finish();
}

// --- title and navigation ---

void UIViewController::setTitle(std::optional<std::string> title)
{
    m_title = title;
    // navigationItem() creates the item if needed, so the title reaches it either way.
    navigationItem()->setTitle(std::move(title));
}

std::shared_ptr<UINavigationItem> UIViewController::navigationItem()
{
    if (!m_navigationItem) {
        m_navigationItem = UINavigationItem::make();
        // A lazily created item picks up a title set before it existed.
        m_navigationItem->setTitle(m_title);
    }
    return m_navigationItem;
}

std::shared_ptr<UINavigationController> UIViewController::navigationController() const
{
    // The walk stops at the first expired or absent parent.
    for (auto parent = m_parent.lock(); parent; parent = parent->m_parent.lock()) {
        if (auto navigation = std::dynamic_pointer_cast<UINavigationController>(parent))
            return navigation;
    }
    return nullptr;
}

// --- child controllers ---

void UIViewController::addChildViewController(const std::shared_ptr<UIViewController>& child)
{
    // Null and self are ignored. Re-adding to the same parent is a no-op, so m_children never
    // holds duplicates.
    if (!child || child.get() == this)
        return;
    auto me = self<UIViewController>();
    if (child->parentViewController() == me)
        return;
    // A child moving from another parent gets didMove(nullptr) from the removal before
    // willMove(this).
    if (child->parentViewController())
        child->removeFromParentViewController();
    child->willMoveToParentViewController(me);
    m_children.push_back(child);
    // Parents are held weakly and children strongly, so there is no ownership cycle.
    child->m_parent = me;
}

void UIViewController::removeFromParentViewController()
{
    auto parent = m_parent.lock();
    if (!parent)
        return;
    // Erasing from the parent's vector may drop the last strong reference to this controller; keep
    // holds it through didMove.
    auto keep = self<UIViewController>();
    std::erase(parent->m_children, keep);
    m_parent.reset();
    didMoveToParentViewController(nullptr);
}

// --- modal presentation ---

std::shared_ptr<UIViewController> UIViewController::outermostContainer()
{
    // Climbs to the top-most parent; only that controller holds presentation links.
    auto container = self<UIViewController>();
    while (auto parent = container->parentViewController())
        container = parent;
    return container;
}

std::shared_ptr<UIViewController> UIViewController::presentedViewController() const
{
    // The const_cast only reaches the non-const walk; nothing is modified.
    auto container = const_cast<UIViewController*>(this)->outermostContainer();
    return container->m_presented;
}

std::shared_ptr<UIViewController> UIViewController::presentingViewController() const
{
    auto container = const_cast<UIViewController*>(this)->outermostContainer();
    return container->m_presenting.lock();
}

void UIViewController::presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated,
    std::function<void()> completion)
{
    if (!controller)
        return;
    // Presentation always hangs off the outermost container, so a controller inside a navigation
    // controller presents from the navigation controller.
    auto presenter = outermostContainer();
    // Finishing a pending transition first matters because a dismissal in flight only clears
    // m_presented when it finishes.
    presenter->completeTransitionNow();
    if (presenter->m_presented) {
        reportProgrammingError("Attempt to present " + controller->className() + " on " + presenter->className() + " which is already presenting " + presenter->m_presented->className());
        return;
    }
    // Refuses a controller that is a child, is already presented, or is the presenter itself.
    if (controller->parentViewController() || controller->m_presenting.lock() || controller == presenter) {
        reportProgrammingError("Attempt to present " + controller->className() + " which is already shown elsewhere");
        return;
    }
    auto window = presenter->m_view ? presenter->m_view->window() : nullptr;
    if (!window) {
        reportProgrammingError("Attempt to present " + controller->className() + " on " + presenter->className() + " whose view is not in the window hierarchy");
        return;
    }

    // Links are set before the view loads, so viewDidLoad already sees presentingViewController.
    presenter->m_presented = controller;
    controller->m_presenting = presenter;
    auto view = controller->view();
    // Covers a viewDidLoad that dismissed or replaced the presentation.
    if (presenter->m_presented != controller)
        return; // its loading changed the presentation already

    // Callbacks run only if the presenter is on screen in a visible window. Otherwise the view is
    // added silently, and the commit is unanimated because animated && callbacks is false, so the
    // completion runs at once.
    bool callbacks = presenter->isAppearing() && !window->isHidden();
    view->setFrame(window->bounds());
    window->addSubview(view);
    // The transition starts before the will-callbacks. A callback that presents or dismisses then
    // finishes this transition first, and the commit below sees it done and does nothing.
    auto transition = presenter->startTransition([presenter = presenter.get(), controller, callbacks, completion] {
        if (callbacks) {
            presenter->endAppearanceTransition();
            controller->endAppearanceTransition();
        }
        if (completion)
            completion();
    });
    // The presenter disappears before the presented controller appears, and the finish ends them
    // in the same order.
    if (callbacks) {
        presenter->beginAppearanceTransition(false, animated);
        controller->beginAppearanceTransition(true, animated);
    }
    presenter->commitTransition(transition, animated && callbacks);
}

void UIViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion)
{
    auto container = outermostContainer();
    // If this container presents something, that stack is dismissed; otherwise the presentation it
    // belongs to is. Example: A presents B, which presents C. Called on A, both B and C go; called
    // on B or C, only C goes.
    auto presenter = container->m_presented ? container : container->m_presenting.lock();
    if (!presenter)
        return;
    presenter->completeTransitionNow();
    // This is checked again because finishing the pending transition may have cleared it.
    if (!presenter->m_presented)
        return;

    std::vector<std::shared_ptr<UIViewController>> chain;
    // Collects the whole stack above the presenter, finishing each pending transition along the
    // way.
    for (auto p = presenter->m_presented; p; p = p->m_presented) {
        p->completeTransitionNow();
        chain.push_back(p);
    }
    auto top = chain.back();
    // Only the top of the stack gets disappearance callbacks, and only if it is appearing.
    bool callbacks = top->isAppearing();
    auto transition = presenter->startTransition([presenter = presenter.get(), chain, top, callbacks, completion] {
        // Views leave and links clear only at the finish, so during an animated dismissal the
        // stack stays on screen.
        for (auto& presented : chain) {
            if (presented->m_view)
                presented->m_view->removeFromSuperview();
            presented->m_presenting.reset();
            presented->m_presented.reset();
        }
        presenter->m_presented.reset();
        if (callbacks) {
            top->endAppearanceTransition();
            presenter->endAppearanceTransition();
        }
        if (completion)
            completion();
    });
    if (callbacks) {
        top->beginAppearanceTransition(false, animated);
        presenter->beginAppearanceTransition(true, animated);
    }
    presenter->commitTransition(transition, animated && callbacks);
}

void UIViewController::tearDownPresentedChain()
{
    // Unlike a dismissal, nothing waits and the presenter gets no callbacks: the top gets an
    // unanimated will/did disappear, and every view leaves at once.
    completeTransitionNow();
    if (!m_presented)
        return;
    std::vector<std::shared_ptr<UIViewController>> chain;
    for (auto p = m_presented; p; p = p->m_presented) {
        p->completeTransitionNow();
        chain.push_back(p);
    }
    auto top = chain.back();
    bool callbacks = top->isAppearing();
    if (callbacks)
        top->beginAppearanceTransition(false, false);
    for (auto& presented : chain) {
        if (presented->m_view)
            presented->m_view->removeFromSuperview();
        presented->m_presenting.reset();
    }
    if (callbacks)
        top->endAppearanceTransition();
    // m_presented links clear only after the top's did-disappear, so the chain is still reachable
    // upward from this controller during that callback.
    for (auto& presented : chain)
        presented->m_presented.reset();
    m_presented.reset();
}

// --- storyboard ---

void UIViewController::performSegueWithIdentifier(const std::string& identifier, const std::any& sender)
{
    // Only controllers made by a storyboard know a scene and can look up segues.
    if (!m_storyboard) {
        reportProgrammingError(className() + " has no segue with identifier '" + identifier + "': it was not made by a storyboard");
        return;
    }
    // A null segue returns quietly. Otherwise prepareForSegue sees the segue before perform shows
    // it.
    auto segue = m_storyboard->segueFrom(m_sceneIdentifier, identifier, self<UIViewController>());
    if (!segue)
        return;
    prepareForSegue(segue, sender);
    segue->perform();
}
