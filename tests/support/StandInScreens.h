#pragma once
// Stand-ins for screens that other parts of the application provide, for tests of what reaches
// them: the order detail screens of the storyboard "Order" (each keeps the "itemModel" it is
// handed) and a home page that replays the pending push when its view loads, as the real one
// does. A ScopedStoryboard puts a storyboard in place and the previous one back.

#include "ui/UIStoryboardDefinition.h"
#include "ui/UIViewController.h"

#include <functional>
#include <memory>
#include <string>

class OrderListItemModel;

class StandInOrderScreen : public UIViewController {
public:
    std::string className() const override { return "StandInOrderScreen"; }
    bool setValueForKey(const std::string& key, const std::any& value) override;
    void viewWillAppear(bool animated) override { appearedAnimated = animated; }

    std::string identifier;
    bool appearedAnimated { false };
    std::shared_ptr<OrderListItemModel> itemModel;
};

// "DeliveryOrderViewController", "QuickPayOrderViewController", "TransChargeViewController".
void defineStandInOrderStoryboard(UIStoryboardDefinition& storyboard);
// "QvHomePageViewController", calling AppDelegate::handleLoginedAndIntoMainPage from viewDidLoad.
void defineReplayingMainPageStoryboard(UIStoryboardDefinition& storyboard);

class ScopedStoryboard {
public:
    ScopedStoryboard(const std::string& name, const std::function<void(UIStoryboardDefinition&)>& define);
    ~ScopedStoryboard();
    ScopedStoryboard(const ScopedStoryboard&) = delete;
    ScopedStoryboard& operator=(const ScopedStoryboard&) = delete;

private:
    std::string m_name;
    std::shared_ptr<const UIStoryboardDefinition> m_previous;
};
