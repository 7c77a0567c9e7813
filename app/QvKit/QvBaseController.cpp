/*
 * Sends every screen's toast and loading indicator to QvHud on the shared host view, whichever
 * controller asks. Each controller's push-observer token is stored as an associated value under
 * one key.
 */
#include "QvKit/QvBaseController.h"

#include "AppDelegate.h"
#include "QvKit/QvHud.h"
#include "ui/UIViewController.h"
#include "ui/UIWindow.h"

namespace {
// The key's identity is this one text constant.
const char* const pushContentObserverKey = "pushContentObserverKey";
}

std::shared_ptr<UIView> QvBaseController::hostView()
{
    auto delegate = AppDelegate::sharedDelegate();
    auto window = delegate ? delegate->window() : nullptr;
    // A missing delegate, a missing window or a window without subviews gives nullptr, which the
    // HUD calls then receive as their view.
    if (!window || window->subviews().empty())
        return nullptr;
    return window->subviews().back();
}

void QvBaseController::toast(UIViewController&, const std::optional<std::string>& text)
{
    QvHud::toastMessage(text, hostView());
}

void QvBaseController::loadingShow(UIViewController&) { QvHud::showHudMessage("加载中", hostView()); }

void QvBaseController::loadingHide(UIViewController&) { QvHud::hideHudMessage(); }

std::shared_ptr<NSObject> QvBaseController::pushContentObserver(const UIViewController& controller)
{
    return controller.associated<std::shared_ptr<NSObject>>(pushContentObserverKey);
}

void QvBaseController::setPushContentObserver(UIViewController& controller, std::shared_ptr<NSObject> observer)
{
    // A null observer removes the entry instead of storing nullptr, so the getter returns to its
    // unset state.
    if (observer)
        controller.setAssociatedValue(pushContentObserverKey, std::move(observer));
    else
        controller.removeAssociatedValue(pushContentObserverKey);
}
