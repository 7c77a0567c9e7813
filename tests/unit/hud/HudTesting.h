#pragma once
// What the HUD and view-extension tests share: the application's delegate with a shown window
// whose root screen holds a button, so a test can see what a HUD covers and where taps go.

#include "AppDelegate.h"
#include "KitTest.h"
#include "QvKit/QvHud.h"
#include "foundation/RunLoop.h"
#include "services/hud/Hud.h"
#include "ui/UIAlertView.h"
#include "ui/UIApplication.h"
#include "ui/UIButton.h"
#include "ui/UIEventDelivery.h"
#include "ui/UIScreen.h"
#include "ui/UITextInputMode.h"
#include "ui/UIViewController.h"
#include "ui/UIWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

struct HudTest : KitTest {
    void SetUp() override
    {
        KitTest::SetUp();
        delegate = AppDelegate::make();
        UIApplication::sharedApplication()->setDelegate(delegate);
        window = UIWindow::initWithFrame(UIScreen::mainScreen().bounds());
        delegate->setWindow(window);
        root = UIViewController::make<UIViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        button = UIButton::buttonWithType(UIButtonTypeSystem);
        button->setTitle("确定", UIControlStateNormal);
        button->setFrame(CGRectMake(20, 100, 100, 44));
        button->addTarget(nullptr, [this](const std::shared_ptr<UIControl>&) { ++buttonTaps; }, UIControlEventTouchUpInside);
        root->view()->addSubview(button);
    }

    // The window's last subview: where the screen shortcuts put their HUDs.
    std::shared_ptr<UIView> host() const { return window->subviews().back(); }

    // The HUDs on a view, back to front.
    static std::vector<std::shared_ptr<Hud>> hudsOn(const std::shared_ptr<UIView>& view)
    {
        std::vector<std::shared_ptr<Hud>> huds;
        for (auto& subview : view->subviews())
            if (auto hud = std::dynamic_pointer_cast<Hud>(subview))
                huds.push_back(hud);
        return huds;
    }

    static bool contains(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& subview)
    {
        auto& all = view->subviews();
        return std::find(all.begin(), all.end(), subview) != all.end();
    }

    std::shared_ptr<AppDelegate> delegate;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> root;
    std::shared_ptr<UIButton> button;
    int buttonTaps { 0 };
};
