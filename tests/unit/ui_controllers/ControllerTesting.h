#pragma once
// What the controller tests share: a screen that logs its life-cycle callbacks into one event
// list, and a fixture with a shown key window, a fresh application and captured programming
// errors.

#include "KitTest.h"
#include "foundation/NSObject.h"
#include "foundation/RunLoop.h"
#include "ui/UIAlertView.h"
#include "ui/UIApplication.h"
#include "ui/UIScreen.h"
#include "ui/UIViewController.h"
#include "ui/UIWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

struct EventLog {
    std::vector<std::string> events;
    // The events since the last take.
    std::vector<std::string> take()
    {
        auto taken = std::move(events);
        events.clear();
        return taken;
    }
};

class LoggingController : public UIViewController {
public:
    std::string className() const override { return "LoggingController"; }

    void viewDidLoad() override { note("viewDidLoad"); if (onLoad) onLoad(); }
    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }
    void willMoveToParentViewController(const std::shared_ptr<UIViewController>& parent) override
    {
        note(parent ? "willMove" : "willMove(nil)");
    }
    void didMoveToParentViewController(const std::shared_ptr<UIViewController>& parent) override
    {
        note(parent ? "didMove" : "didMove(nil)");
    }

    std::string name;
    std::shared_ptr<EventLog> log;
    std::function<void()> onLoad;

protected:
    friend class UIViewController;
    LoggingController(std::string name, std::shared_ptr<EventLog> log)
        : name(std::move(name))
        , log(std::move(log))
    {
    }

private:
    void note(const std::string& what) { log->events.push_back(name + "." + what); }
};

struct ControllerTest : KitTest {
    void SetUp() override
    {
        KitTest::SetUp();
        setProgrammingErrorHandler([this](const std::string& message) { errors.push_back(message); });
        window = UIWindow::initWithFrame(UIScreen::mainScreen().bounds());
    }

    std::shared_ptr<LoggingController> screen(const std::string& name)
    {
        return UIViewController::make<LoggingController>(name, log);
    }
    // Lets an animated transition run to its end on the virtual clock.
    void finishAnimations() { RunLoop::main().advance(UIViewController::kTransitionDuration + 0.01); }

    std::shared_ptr<EventLog> log = std::make_shared<EventLog>();
    std::vector<std::string> errors;
    std::shared_ptr<UIWindow> window;
};

using Events = std::vector<std::string>;
