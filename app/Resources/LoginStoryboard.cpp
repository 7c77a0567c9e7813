/*
 * Describes the Login storyboard in code: each build function lays out one scene's root view,
 * hands its outlets to the controller and wires buttons and a tap to the controller's actions, and
 * defineLoginStoryboard names the scenes and makes the navigation controller the first one shown.
 * The static registration below links the name "Login" to that function.
 */
#include "Resources/Storyboards.h"

#include "Login/QvLoginViewController.h"
#include "Login/QvNoServiceViewController.h"
#include "Login/QvUserGuildViewController.h"

#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UINavigationController.h"
#include "ui/UIStoryboardDefinition.h"
#include "ui/UITapGestureRecognizer.h"
#include "ui/UITextField.h"
#include "ui/UIWebView.h"

namespace {

std::shared_ptr<UIButton> addButton(const std::shared_ptr<UIView>& root, const std::string& title,
    const std::string& identifier, CGRect frame)
{
    // The identifier each caller passes is the name of the action it then wires to the button.
    auto button = UIButton::buttonWithType(UIButtonTypeSystem);
    button->setTitle(title, UIControlStateNormal);
    button->setAccessibilityIdentifier(identifier);
    button->setFrame(frame);
    root->addSubview(button);
    return button;
}

std::shared_ptr<UITextField> addLoginField(const std::shared_ptr<UIView>& root, const std::string& placeholder,
    const std::string& identifier, CGRect frame)
{
    auto field = UIView::make<UITextField>(frame);
    field->setPlaceholder(placeholder);
    field->setAccessibilityIdentifier(identifier);
    // The ASCII-capable keyboard serves both the user name and the password.
    field->setKeyboardType(UIKeyboardTypeASCIICapable);
    root->addSubview(field);
    return field;
}

void buildLogin(QvLoginViewController& login, const std::shared_ptr<UIView>& root)
{
    login.setTitle("登录");
    root->setBackgroundColor(UIColor::whiteColor());

    // A tap anywhere outside the fields and the button puts the keyboard away.
    root->addGestureRecognizer(UITapGestureRecognizer::make(
        UIViewController::action(login, &QvLoginViewController::actionTapCancel), login.self<NSObject>()));

    auto heading = UIView::make<UILabel>(CGRectMake(30, 100, 260, 30));
    heading->setText("门店订单管理");
    heading->setTextAlignment(NSTextAlignmentCenter);
    root->addSubview(heading);

    // Each field's identifier matches the outlet it fills; the fields step down 50 points from
    // 150, under the heading at 100.
    login.setIbInputUserName(addLoginField(root, "用户名", "ibInputUserName", CGRectMake(30, 150, 260, 40)));
    auto password = addLoginField(root, "密码", "ibInputPassword", CGRectMake(30, 200, 260, 40));
    password->setSecureTextEntry(true);
    login.setIbInputPassword(password);

    // Both the target and the action belong to the login controller, reached as a shared NSObject
    // through self<NSObject>().
    addButton(root, "登录", "actionLogin", CGRectMake(30, 270, 260, 44))
        ->addTarget(login.self<NSObject>(), UIViewController::action(login, &QvLoginViewController::actionLogin),
            UIControlEventTouchUpInside);
}

void buildNoService(QvNoServiceViewController& noService, const std::shared_ptr<UIView>& root)
{
    noService.setTitle("服务暂不可用");
    root->setBackgroundColor(UIColor::whiteColor());

    // The web view takes the top 450 points; the button sits 20 points below it, at 470.
    auto webView = UIView::make<UIWebView>(CGRectMake(0, 0, 320, 450));
    webView->setAccessibilityIdentifier("ibWebView");
    root->addSubview(webView);
    noService.setIbWebView(webView);

    addButton(root, "返回登录", "actionExit", CGRectMake(30, 470, 260, 44))
        ->addTarget(noService.self<NSObject>(), UIViewController::action(noService, &QvNoServiceViewController::actionExit),
            UIControlEventTouchUpInside);
}

void buildUserGuild(QvUserGuildViewController& guide, const std::shared_ptr<UIView>& root)
{
    root->setBackgroundColor(UIColor::whiteColor());

    // Zero lines lets the guide text wrap over as many lines as its 120-point height holds.
    auto text = UIView::make<UILabel>(CGRectMake(30, 150, 260, 120));
    text->setNumberOfLines(0);
    text->setText("登录后可查看待发货、待自提、待充值的订单，并在订单详情中发货、验证提货码和处理充值。");
    root->addSubview(text);

    addButton(root, "开始使用", "actionExit", CGRectMake(30, 470, 260, 44))
        ->addTarget(guide.self<NSObject>(), UIViewController::action(guide, &QvUserGuildViewController::actionExit),
            UIControlEventTouchUpInside);
}

// A namespace-scope object, built with the program's other static objects; its constructor
// receives the name and the definition function.
const UIStoryboardRegistration loginStoryboardRegistration("Login", defineLoginStoryboard);

} // namespace

void defineLoginStoryboard(UIStoryboardDefinition& storyboard)
{
    // Declared without a build function, unlike the three scenes below.
    storyboard.scene<UINavigationController>("MainNavigation");
    storyboard.scene<QvLoginViewController>("Login", buildLogin);
    storyboard.scene<QvNoServiceViewController>("NoService", buildNoService);
    storyboard.scene<QvUserGuildViewController>("UserGuild", buildUserGuild);
    // The initial scene is the navigation controller, not the login screen itself.
    storyboard.setInitialScene("MainNavigation");
}
