/*
 * Checks the app right after launch. The key window's root is a navigation stack from the Login
 * storyboard holding only the sign-in screen, which the delegate reports as its main navigation
 * and current controller. There is no sign-in model and an empty head token. A second test puts
 * the user guide in as a new root stack and checks that leaving it builds yet another stack with
 * the sign-in screen alone.
 */
#include "AppScenario.h"

#include "Login/QvLoginViewController.h"
#include "Login/QvUserGuildViewController.h"
#include "QvKit/UITextField+MaxLength.h"

#include "ui/UIApplication.h"
#include "ui/UINavigationController.h"
#include "ui/UIStoryboard.h"
#include "ui/UITextField.h"
#include "ui/UIWindow.h"

namespace scenario {
namespace {

using LaunchScenario = AppScenario;

TEST_F(LaunchScenario, TheSignInScreenIsAloneOnANewMainNavigationThatIsTheKeyWindowsRoot)
{
    auto window = delegate->window();
    ASSERT_TRUE(window);
    EXPECT_EQ(UIApplication::sharedApplication()->keyWindow(), window);

    auto navigation = rootNavigation();
    ASSERT_TRUE(navigation) << "the window's root is a navigation controller";
    ASSERT_TRUE(navigation->storyboard());
    EXPECT_EQ(navigation->storyboard()->name(), "Login");
    ASSERT_EQ(navigation->viewControllers().size(), 1u);
    auto login = loginScreen();
    ASSERT_TRUE(login) << "the sign-in screen is at the bottom of the stack";
    EXPECT_EQ(delegate->getMainNavigation(), navigation);
    EXPECT_EQ(delegate->getCurrentController(), login);
    EXPECT_EQ(windowLastSubview(), navigation->view()) << "toasts and the loading indicator go on the stack's view";

    // Nobody is signed in yet, and the request head carries an empty token.
    EXPECT_EQ(delegate->modelSignin(), nullptr);
    EXPECT_EQ(headToken(), "");

    auto userName = login->ibInputUserName();
    auto password = login->ibInputPassword();
    ASSERT_TRUE(userName && password) << "both outlets are connected";
    EXPECT_FALSE(userName->isSecureTextEntry());
    EXPECT_TRUE(password->isSecureTextEntry());
    // Both fields stop at 32 characters.
    EXPECT_EQ(UITextFieldMaxLength::maxLength(*userName), 32u);
    EXPECT_EQ(UITextFieldMaxLength::maxLength(*password), 32u);

    // The rendered screen text is searched for each caption, so a caption present but not drawn
    // fails.
    auto screen = device->render();
    for (const char* text : { "用户名", "密码", "登录" })
        EXPECT_NE(screen.find(text), std::string::npos) << text << " is not shown:\n" << screen;
}

TEST_F(LaunchScenario, TheUserGuideAsNewRootHidesTheBarAndItsExitLeadsToANewSignInStack)
{
    auto firstStack = rootNavigation();
    delegate->showUserGuildController(true);
    // Showing the guide replaces the window's root stack rather than pushing onto the first one.
    auto guideStack = rootNavigation();
    ASSERT_TRUE(guideStack);
    EXPECT_NE(guideStack, firstStack);
    EXPECT_TRUE(guideStack->isNavigationBarHidden());
    ASSERT_EQ(guideStack->viewControllers().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<QvUserGuildViewController>(guideStack->topViewController()));

    // The guide's exit builds a third stack, neither the first nor the guide's.
    run("tap actionExit");
    auto signInStack = rootNavigation();
    EXPECT_NE(signInStack, guideStack);
    EXPECT_TRUE(loginScreen());
    EXPECT_EQ(signInStack->viewControllers().size(), 1u);
}

} // namespace
} // namespace scenario
