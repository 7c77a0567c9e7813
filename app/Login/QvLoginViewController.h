#pragma once
// The sign-in screen: the first screen of every navigation stack. A successful sign-in puts the
// reply's token into the request head, hands the operator to AppDelegate and pushes the home
// page above this screen, which stays on the stack with its texts.

#include "ui/UIViewController.h"

#include <memory>

class UIControl;
class UIGestureRecognizer;
class UITextField;

class QvLoginViewController : public UIViewController {
public:
    std::string className() const override { return "QvLoginViewController"; }

    // Outlets, connected by the storyboard.
    std::shared_ptr<UITextField> ibInputUserName() const { return m_ibInputUserName.lock(); }
    void setIbInputUserName(const std::shared_ptr<UITextField>& field) { m_ibInputUserName = field; }
    std::shared_ptr<UITextField> ibInputPassword() const { return m_ibInputPassword.lock(); }
    void setIbInputPassword(const std::shared_ptr<UITextField>& field) { m_ibInputPassword = field; }

    void viewDidLoad() override;

    // The sign-in control.
    void actionLogin(const std::shared_ptr<UIControl>& sender);
    // A tap outside the fields: the keyboard goes away.
    void actionTapCancel(const std::shared_ptr<UIGestureRecognizer>& sender);
    // Pushes the home page, not animated.
    void toHomePage();

protected:
    friend class UIViewController;
    QvLoginViewController() = default;

private:
    std::weak_ptr<UITextField> m_ibInputUserName;
    std::weak_ptr<UITextField> m_ibInputPassword;
};
