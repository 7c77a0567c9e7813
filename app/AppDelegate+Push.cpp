#include "AppDelegate.h"

#include "Models/QvModelPushMessage.h"
#include "Models/QvModelPushNotification.h"
#include "Models/QvModelSignin.h"
#include "Networking/QvNetworking.h"
#include "Order/OrderListItemModel.h"
#include "QvKit/QvUtility.h"
#include "Storage/QvPersistence.h"

#include "foundation/BoundedJson.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/RunLoop.h"
#include "foundation/UIDevice.h"
#include "services/banner/StatusBarBanner.h"
#include "services/push/RemoteNotificationService.h"
#include "services/log/LogMacros.h"
#include "services/log/SecretMasking.h"
#include "ui/UIApplication.h"
#include "ui/UINavigationController.h"
#include "ui/UIStoryboard.h"
#include "ui/UIViewController.h"

#include <cctype>
#include <cstdlib>
#include <limits>

// Remote notifications: registration, the token, intake at launch and while running, the one
// pending push kept until the first sign-in, and routing to a detail screen, a banner or a post.

namespace {

constexpr double kBannerDuration = 3.0;
// A banner already up is left to finish before the next one shows.
constexpr double kBannerWaitWhileVisible = 4.0;

// Payload "orderType" -> the detail screen of the storyboard "Order".
const char* detailScreenForOrderType(std::int64_t orderType)
{
    switch (orderType) {
    case 1:
        return "DeliveryOrderViewController";
    case 2:
        return "QuickPayOrderViewController";
    case 5:
        return "TransChargeViewController";
    default:
        return nullptr;
    }
}

const nlohmann::json* member(const nlohmann::json& object, const char* key)
{
    if (!object.is_object())
        return nullptr;
    auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

void logUnusable(const char* key, const nlohmann::json& value)
{
    logVerbose("push payload value of \"{}\" is not usable and is left out: {}", key,
        value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// Decimal text as the platform reads an integer from text: optional leading white space and
// sign, then the digits up to the first other character; 0 without digits; the nearest limit
// beyond the 64-bit range.
std::int64_t integerFromText(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    const char* start = text.c_str() + i;
    if (!(std::isdigit(static_cast<unsigned char>(start[0]))
            || ((start[0] == '+' || start[0] == '-') && std::isdigit(static_cast<unsigned char>(start[1])))))
        return 0;
    long long value = std::strtoll(start, nullptr, 10);
    return static_cast<std::int64_t>(value);
}

std::int64_t integerFromNumber(const nlohmann::json& value)
{
    if (value.is_number_unsigned()) {
        auto unsignedValue = value.get<std::uint64_t>();
        return unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
            ? std::numeric_limits<std::int64_t>::max()
            : static_cast<std::int64_t>(unsignedValue);
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    // A fraction is dropped; beyond the range gives the nearest limit.
    return NSNumber(value.get<double>()).longLongValue();
}

// "read as an integer": absent gives 0. A boolean counts as 1 or 0; a list or an object as 0.
std::int64_t readInteger(const nlohmann::json& payload, const char* key)
{
    const nlohmann::json* value = member(payload, key);
    if (!value)
        return 0;
    if (value->is_number())
        return integerFromNumber(*value);
    if (value->is_string())
        return integerFromText(value->get_ref<const std::string&>());
    if (value->is_boolean())
        return value->get<bool>() ? 1 : 0;
    logUnusable(key, *value);
    return 0;
}

// "unconverted": the text as it came. A number or boolean keeps its value as decimal text (a
// numeric "orderId" still names its order); a list or an object gives no text.
std::optional<std::string> textFromValue(const char* key, const nlohmann::json* value)
{
    if (!value)
        return std::nullopt;
    if (value->is_string())
        return value->get<std::string>();
    if (auto number = NSNumber::fromJSON(*value))
        return number->stringValue();
    logUnusable(key, *value);
    return std::nullopt;
}

std::optional<std::string> readText(const nlohmann::json& payload, const char* key)
{
    return textFromValue(key, member(payload, key));
}

// "aps" -> "alert". An alert given as a dictionary shows its "body", as the platform shows it.
std::optional<std::string> readAlert(const nlohmann::json& payload)
{
    const nlohmann::json* aps = member(payload, "aps");
    const nlohmann::json* alert = aps ? member(*aps, "alert") : nullptr;
    if (alert && alert->is_object())
        return textFromValue("aps.alert.body", member(*alert, "body"));
    return textFromValue("aps.alert", alert);
}

// The value as the payload gives it, of whatever type: the store binds it with that type.
std::optional<nlohmann::json> readValue(const nlohmann::json& payload, const char* key)
{
    const nlohmann::json* value = member(payload, key);
    return value ? std::optional<nlohmann::json>(*value) : std::nullopt;
}

// An order notification carries a "pushType": non-empty text, or a number.
bool isOrderNotification(const nlohmann::json& payload)
{
    const nlohmann::json* pushType = member(payload, "pushType");
    if (!pushType)
        return false;
    if (pushType->is_string())
        return !pushType->get_ref<const std::string&>().empty();
    if (pushType->is_number())
        return true;
    logUnusable("pushType", *pushType);
    return false;
}

std::shared_ptr<QvModelPushNotification> orderNotificationFromPayload(const nlohmann::json& payload)
{
    auto model = std::make_shared<QvModelPushNotification>();
    model->setMessageTitle(readAlert(payload));
    model->setMessageId(readText(payload, "messageId"));
    model->setPushType(readText(payload, "pushType"));
    model->setOperate(readText(payload, "operate"));
    model->setType(readText(payload, "type"));
    model->setOrderId(readText(payload, "orderId"));
    model->setOrderStatus(readInteger(payload, "orderStatus"));
    model->setBindType(readInteger(payload, "bindType"));
    model->setOrderType(readInteger(payload, "orderType"));
    return model;
}

std::shared_ptr<QvModelPushMessage> messageFromPayload(const nlohmann::json& payload)
{
    auto model = std::make_shared<QvModelPushMessage>();
    model->setMessageId(NSNumber(readInteger(payload, "messageId")));
    model->setMessageTitle(readAlert(payload));
    model->setMessageType(NSNumber(readInteger(payload, "messageType")));
    model->setUserId(readValue(payload, "userId"));
    model->setExpireTime(readValue(payload, "expireTime"));
    return model;
}

// Printed by the log's one rule: a secret in a payload is masked as in a request or a reply.
std::string printedPayload(const nlohmann::json& payload)
{
    return jsonWithSecretsMasked(payload).dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

}

void AppDelegate::initPush()
{
    auto application = UIApplication::sharedApplication();
    const unsigned long types = UIUserNotificationTypeBadge | UIUserNotificationTypeSound | UIUserNotificationTypeAlert;
    if (UIDevice::currentDevice().systemVersionNumber() >= 8.0) {
        application->registerForRemoteNotifications();
        application->registerUserNotificationSettings(UIUserNotificationSettings::settingsForTypes(types));
    } else {
        application->registerForRemoteNotificationTypes(
            UIRemoteNotificationTypeBadge | UIRemoteNotificationTypeSound | UIRemoteNotificationTypeAlert);
    }
}

void AppDelegate::lanchingNotificationProcess(const std::optional<nlohmann::json>& launchOptions)
{
    if (!launchOptions)
        return;
    if (const nlohmann::json* payload = member(*launchOptions, UIApplicationLaunchOptionsRemoteNotificationKey.c_str()))
        handlePushNotification(*payload, true);
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const std::shared_ptr<UIApplication>&,
    const std::vector<std::uint8_t>& deviceToken)
{
    m_deviceToken = QvUtility::stringWithHexBytes(deviceToken);
    // The token identifies this device to the push service: the log only tells that it came.
    logVerbose("TOKEN String:{}", maskedSecret(m_deviceToken));
}

void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(const std::shared_ptr<UIApplication>&, const NSErrorPtr& error)
{
    logVerbose("didFailToRegisterForRemoteNotificationsWithError: {}", error ? error->description() : std::string("(null)"));
}

void AppDelegate::didReceiveRemoteNotification(const std::shared_ptr<UIApplication>& application, const nlohmann::json& userInfo)
{
    // Inactive or in the background, the notification reached the application because the user
    // opened it.
    const bool opened = application && application->applicationState() != UIApplicationStateActive;
    handlePushNotification(userInfo, opened);
}

void AppDelegate::handlePushNotification(const nlohmann::json& userInfo, bool isLaunch)
{
    // Printing and reading below walk the tree recursively: a payload nested deeper than any
    // real one is malformed and goes no further.
    if (!jsonNestsWithinBound(userInfo)) {
        logVerbose("push payload nests deeper than {} levels and is dropped", kJsonNestingBound);
        RemoteNotificationService::reportOutcome("dropped: it nests too deep");
        return;
    }
    logVerbose("get pushuserInfo(isLaunch={} - hasLogin={}):\n{}", isLaunch ? 1 : 0, m_modelSignin ? 1 : 0, printedPayload(userInfo));
    if (!userInfo.is_object()) {
        logVerbose("push payload is not a dictionary and is dropped");
        RemoteNotificationService::reportOutcome("dropped: it is not a dictionary");
        return;
    }
    std::shared_ptr<NSObject> model;
    if (isOrderNotification(userInfo))
        model = orderNotificationFromPayload(userInfo);
    else
        model = messageFromPayload(userInfo);

    if (m_modelSignin)
        doHandlePushNotification(model, isLaunch);
    else
        doSavePushNotification(model, isLaunch);
}

void AppDelegate::doSavePushNotification(const std::shared_ptr<NSObject>& content, bool isLaunch)
{
    auto message = std::dynamic_pointer_cast<QvModelPushMessage>(content);
    const bool replacing = m_unhandlePushContent != nullptr;
    if (isLaunch) {
        m_hasLaunchPushContent = true;
        m_unhandlePushContent = content;
    } else if (message || !std::dynamic_pointer_cast<QvModelPushMessage>(m_unhandlePushContent)) {
        // A general message always takes the slot; an order notification never displaces one.
        m_unhandlePushContent = content;
    } else {
        RemoteNotificationService::reportOutcome("not signed in, and a general message already waits for the sign-in: this one is not kept");
    }
    // Only general messages are stored, and a refused row changes nothing here but the answer.
    std::string notStored;
    if (message) {
        auto store = QvPersistence::instance();
        if (!store->savePushNotification(message))
            notStored = "; not written to the message store: " + store->lastSaveFailure().value_or("unknown reason");
    }
    if (m_unhandlePushContent == content)
        RemoteNotificationService::reportOutcome((replacing ? "not signed in: kept until the sign-in, in place of the one kept before (only one is kept)"
                                                            : "not signed in: kept until the sign-in")
            + notStored);
}

void AppDelegate::handleLoginedAndIntoMainPage()
{
    logVerbose("handleLoginedAndIntoMainPage");
    auto pending = std::move(m_unhandlePushContent);
    const bool opened = m_hasLaunchPushContent;
    m_hasLaunchPushContent = false;
    m_unhandlePushContent = nullptr;
    doHandlePushNotification(pending, opened);
}

void AppDelegate::doHandlePushNotification(const std::shared_ptr<NSObject>& content, bool isLaunch)
{
    if (auto notification = std::dynamic_pointer_cast<QvModelPushNotification>(content)) {
        if (!isLaunch) {
            showStatus(notification->messageTitle());
            notifyControllerToHandle(notification, "order");
            return;
        }
        const char* identifier = detailScreenForOrderType(notification->orderType());
        if (!identifier) {
            logVerbose("push order type {} opens no screen", notification->orderType());
            RemoteNotificationService::reportOutcome("order type " + std::to_string(notification->orderType()) + " opens no screen");
            return;
        }
        auto storyboard = UIStoryboard::storyboardWithName("Order");
        auto screen = storyboard ? storyboard->instantiateViewControllerWithIdentifier(identifier) : nullptr;
        if (!screen)
            return;
        auto order = std::make_shared<QvOrderModle>();
        order->setOrderId(NSNumber(integerFromText(notification->orderId().value_or(""))));
        auto item = std::make_shared<OrderListItemModel>();
        item->setOrder(order);
        screen->setValueForKey("itemModel", item);
        if (auto navigation = getMainNavigation())
            navigation->pushViewController(screen, true);
        return;
    }
    if (auto message = std::dynamic_pointer_cast<QvModelPushMessage>(content)) {
        showStatus(message->messageTitle());
        notifyControllerToHandle(message, "message");
    }
}

void AppDelegate::showStatus(const std::optional<std::string>& text)
{
    auto show = [text] { StatusBarBanner::showWithStatus(text, kBannerDuration, StatusBarBannerStyleError); };
    if (StatusBarBanner::isVisible())
        dispatch_after_main(kBannerWaitWhileVisible, show);
    else
        show();
}

void AppDelegate::notifyControllerToHandle(const std::shared_ptr<NSObject>& model, const std::string& pushType)
{
    NSNotificationCenter::defaultCenter().postNotificationName(pushType, nullptr, { { "pushContent", model } });
}
