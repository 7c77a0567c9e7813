#include "Login/QvLoginViewController.h"

#include "AppDelegate.h"
#include "Models/QvModelSignin.h"
#include "Networking/QvInterfacePaths.h"
#include "Networking/QvNetworking.h"
#include "QvKit/QvBaseController.h"
#include "QvKit/QvUtility.h"
#include "QvKit/UITextField+MaxLength.h"

#include "services/log/LogMacros.h"
#include "ui/UINavigationController.h"
#include "ui/UIStoryboard.h"
#include "ui/UITextField.h"
#include "ui/UIView.h"

#include <nlohmann/json.hpp>

namespace {
constexpr const char* kSigninPath = QvInterfacePath::kSignin;
constexpr std::uint64_t kInputMaxLength = 32;
}

void QvLoginViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    if (auto field = ibInputUserName())
        UITextFieldMaxLength::setMaxLength(field, kInputMaxLength);
    if (auto field = ibInputPassword())
        UITextFieldMaxLength::setMaxLength(field, kInputMaxLength);
}

void QvLoginViewController::actionLogin(const std::shared_ptr<UIControl>&)
{
    view()->endEditing(true);

    auto userField = ibInputUserName();
    auto passwordField = ibInputPassword();
    std::string userName = userField ? userField->text() : std::string {};
    std::string password = passwordField ? passwordField->text() : std::string {};
    if (userName.empty() || password.empty()) {
        QvBaseController::toast(*this, "用户名密码不能为空");
        return;
    }

    // The user name goes as typed, untrimmed; only the password's digest leaves the device.
    nlohmann::json parameters = {
        { "deviceToken", QvUtility::getDeviceToken() },
        { "os", QvUtility::getOS() },
        { "type", QvUtility::getDeviceType() },
        { "osVersion", QvUtility::getSystemVersion() },
        { "mobileType", QvUtility::getDeviceVersion() },
        { "deviceId", QvUtility::getDeviceId() },
        { "sysUserName", userName },
        { "password", QvUtility::md5(password) },
    };

    QvBaseController::loadingShow(*this);
    // Signing in does not wait before posting, unlike the order screens. The reply must not keep
    // this screen alive: a stack replaced meanwhile is gone for good.
    std::weak_ptr<QvLoginViewController> weakScreen = weakSelf<QvLoginViewController>();
    auto client = QvNetworking::instance();
    client->POST(kSigninPath, parameters, [weakScreen, client](const std::optional<QvResponse>& response, NSErrorPtr error) {
        auto self = weakScreen.lock();
        if (self)
            QvBaseController::loadingHide(*self);
        // The central error hook has already told the user about anything else.
        if (!QvResponseIsUsable(response, error))
            return;
        auto signin = std::dynamic_pointer_cast<QvModelSignin>(response->result);
        if (!signin) {
            logVerbose("signin reply without a sign-in model");
            return;
        }
        // The home page reads the operator as it loads, and its first request must carry the
        // new token: both are in place before it is pushed.
        client->setToken(signin->token());
        if (auto delegate = AppDelegate::sharedDelegate())
            delegate->setModelSignin(signin);
        if (self)
            self->toHomePage();
    });
}

void QvLoginViewController::actionTapCancel(const std::shared_ptr<UIGestureRecognizer>&)
{
    view()->endEditing(true);
}

void QvLoginViewController::toHomePage()
{
    auto storyboard = UIStoryboard::storyboardWithName("MainPage");
    auto home = storyboard ? storyboard->instantiateViewControllerWithIdentifier("QvHomePageViewController") : nullptr;
    auto navigation = navigationController();
    if (home && navigation)
        navigation->pushViewController(home, false);
}
