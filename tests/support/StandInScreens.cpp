/*
 * Defines StandInOrderScreen, which keeps the OrderListItemModel handed to it under "itemModel",
 * and registers it under three order scene identifiers. It also defines a home page scene that
 * calls the delegate's handleLoginedAndIntoMainPage when its view loads. ScopedStoryboard
 * registers a caller-built definition for its own lifetime and then puts back whatever was
 * registered under that name before.
 */
#include "StandInScreens.h"

#include "AppDelegate.h"
#include "Order/OrderListItemModel.h"

#include "ui/UINavigationItem.h"
#include "ui/UIStoryboard.h"

bool StandInOrderScreen::setValueForKey(const std::string& key, const std::any& value)
{
    if (key != "itemModel")
        return UIViewController::setValueForKey(key, value);
    // A value of another type is ignored, but the key still counts as handled, so itemModel keeps
    // its earlier value.
    if (auto* item = std::any_cast<std::shared_ptr<OrderListItemModel>>(&value))
        itemModel = *item;
    return true;
}

void defineStandInOrderStoryboard(UIStoryboardDefinition& storyboard)
{
    for (const char* identifier : { "DeliveryOrderViewController", "QuickPayOrderViewController", "TransChargeViewController" }) {
        // Each lambda captures its own identifier by value and makes a fresh screen each time the
        // scene is instantiated.
        storyboard.addScene(identifier, [identifier] {
            auto screen = UIViewController::make<StandInOrderScreen>();
            screen->identifier = identifier;
            screen->setTitle(std::string(identifier));
            return std::static_pointer_cast<UIViewController>(screen);
        });
    }
}

namespace {
class ReplayingHomePage : public UIViewController {
public:
    std::string className() const override { return "QvHomePageViewController"; }
    void viewDidLoad() override
    {
        navigationItem()->setTitle("首页");
        if (auto delegate = AppDelegate::sharedDelegate())
            delegate->handleLoginedAndIntoMainPage();
    }
};
}

void defineReplayingMainPageStoryboard(UIStoryboardDefinition& storyboard)
{
    storyboard.scene<ReplayingHomePage>("QvHomePageViewController");
}

ScopedStoryboard::ScopedStoryboard(const std::string& name, const std::function<void(UIStoryboardDefinition&)>& define)
    : m_name(name)
    , m_previous(UIStoryboard::registeredDefinition(name))
{
    auto definition = std::make_shared<UIStoryboardDefinition>(name);
    define(*definition);
    UIStoryboard::registerStoryboard(definition);
}

ScopedStoryboard::~ScopedStoryboard()
{
    // When the name had nothing registered before, it is removed instead of left pointing at the
    // definition this object built.
    if (m_previous)
        UIStoryboard::registerStoryboard(m_previous);
    else
        UIStoryboard::unregisterStoryboard(m_name);
}
