#include "device/ScreenRenderer.h"

#include "device/SystemEvents.h"

#include "ui/UIAlertView.h"
#include "ui/UINavigationController.h"
#include "ui/UINavigationItem.h"
#include "ui/UIWindow.h"

#include <algorithm>
#include <sstream>

namespace {

void collect(const std::shared_ptr<UIView>& view, std::vector<std::shared_ptr<UIView>>& out)
{
    if (view->isHidden() || view->alpha() <= 0.01 || ScreenRenderer::isCoveredBySibling(*view))
        return;
    // A view scrolled out of a clipping ancestor is not drawn; what lies inside it may still be.
    if (view->isVisibleInTree())
        out.push_back(view);
    for (auto& child : view->subviews())
        collect(child, out);
}

// The title view of the bar the window shows, if any: it lies outside the window's view tree.
std::shared_ptr<UIView> shownTitleView(const std::shared_ptr<UIWindow>& window)
{
    auto navigation = std::dynamic_pointer_cast<UINavigationController>(window->rootViewController());
    if (!navigation || navigation->isNavigationBarHidden())
        return nullptr;
    auto top = navigation->topViewController();
    return top ? top->navigationItem()->titleView() : nullptr;
}

std::string navigationBar(const std::shared_ptr<UIWindow>& window)
{
    auto navigation = std::dynamic_pointer_cast<UINavigationController>(window->rootViewController());
    if (!navigation || navigation->isNavigationBarHidden())
        return {};
    auto top = navigation->topViewController();
    std::string title;
    bool back = false;
    if (top) {
        auto item = top->navigationItem();
        if (auto view = item->titleView()) {
            std::vector<std::shared_ptr<UIView>> shown;
            collect(view, shown);
            for (auto& part : shown) {
                std::string line = part->screenDescription();
                if (!line.empty())
                    title += (title.empty() ? "" : " ") + line;
            }
        } else if (item->title())
            title = *item->title();
        else if (top->title())
            title = *top->title();
        back = navigation->viewControllers().size() > 1 && !item->hidesBackButton();
    }
    return std::string(back ? "‹ back | " : "") + "== " + title + " ==\n";
}

}

namespace ScreenRenderer {

bool isCoveredBySibling(const UIView& view)
{
    auto parent = view.superview();
    if (!parent)
        return false;
    const auto& siblings = parent->subviews();
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& sibling) { return sibling.get() == &view; });
    if (it == siblings.end())
        return false;
    for (++it; it != siblings.end(); ++it) {
        const UIView& over = **it;
        auto background = over.backgroundColor();
        if (!over.isHidden() && over.alpha() >= 1 && background && background->alpha >= 1 && over.frame() == view.frame())
            return true;
    }
    return false;
}

std::vector<std::shared_ptr<UIView>> visibleViews(const std::shared_ptr<UIWindow>& window)
{
    std::vector<std::shared_ptr<UIView>> views;
    if (!window)
        return views;
    if (auto titleView = shownTitleView(window))
        collect(titleView, views);
    collect(window, views);
    return views;
}

std::string render(const std::shared_ptr<UIWindow>& window)
{
    std::ostringstream out;
    if (!window) {
        out << "(no window)\n";
        return out.str();
    }
    out << SystemEvents::statusLines();
    out << navigationBar(window);
    std::vector<std::shared_ptr<UIView>> views;
    collect(window, views);
    for (auto& view : views) {
        std::string line = view->screenDescription();
        if (!line.empty())
            out << line << "\n";
    }
    auto alerts = UIAlertView::shownAlerts();
    if (!alerts.empty()) {
        auto& alert = alerts.back();
        out << "┌ alert: " << alert->title().value_or("") << "\n";
        if (alert->message())
            out << "│ " << *alert->message() << "\n";
        for (long i = 0; i < alert->numberOfButtons(); ++i)
            out << "│ [" << i << "] " << alert->buttonTitleAtIndex(i).value_or("") << "\n";
        out << "└\n";
    }
    return out.str();
}

}
