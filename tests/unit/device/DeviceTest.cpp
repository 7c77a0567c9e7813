#include "device/Device.h"

#include "ui/UIAlertView.h"
#include "ui/UIApplication.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UINavigationController.h"
#include "ui/UINavigationItem.h"
#include "ui/UITextField.h"
#include "ui/UIWindow.h"
#include "foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// A small demo scene: a greeting, a name field and a button that greets by name.
class DemoViewController : public UIViewController {
public:
    std::weak_ptr<UITextField> nameField;
    std::weak_ptr<UILabel> greeting;
    int greetings = 0;

    void viewDidLoad() override
    {
        navigationItem()->setTitle("Demo");
        auto label = UIView::make<UILabel>();
        label->setText("Hello");
        label->setAccessibilityIdentifier("ibGreeting");
        view()->addSubview(label);
        greeting = label;

        auto field = UIView::make<UITextField>();
        field->setAccessibilityIdentifier("ibName");
        field->setPlaceholder("name");
        field->setFrame(CGRectMake(0, 40, 200, 30));
        view()->addSubview(field);
        nameField = field;

        auto button = UIButton::buttonWithType(UIButtonTypeSystem);
        button->setTitle("Greet", UIControlStateNormal);
        button->setFrame(CGRectMake(0, 80, 100, 30));
        button->addTarget(nullptr, [this](const std::shared_ptr<UIControl>&) {
            ++greetings;
            greeting.lock()->setText("Hello " + nameField.lock()->text());
        }, UIControlEventTouchUpInside);
        view()->addSubview(button);
    }
};

struct DeviceTest : testing::Test {
    void SetUp() override
    {
        RunLoop::main().reset();
        UIApplication::setSharedApplication(nullptr);
        window = UIWindow::initWithFrame(CGRectMake(0, 0, 320, 480));
        demo = UIViewController::make<DemoViewController>();
        window->setRootViewController(UINavigationController::initWithRootViewController(demo));
        window->makeKeyAndVisible();
        device = Device::make();
    }
    void TearDown() override { UIAlertView::dismissAllAlerts(); }

    int script(const std::string& text)
    {
        std::istringstream in(text);
        return device->runScript(in, out, errors);
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<DemoViewController> demo;
    std::shared_ptr<Device> device;
    std::ostringstream out, errors;
};

TEST_F(DeviceTest, ShowsTheScreenAndQuitsWithStatusZero)
{
    EXPECT_EQ(script("show\nquit\nunknown-after-quit\n"), 0) << errors.str();
    EXPECT_NE(out.str().find("== Demo =="), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("Hello"), std::string::npos);
    EXPECT_NE(out.str().find("[ibName: (name)]"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("(Greet)"), std::string::npos);
}

TEST_F(DeviceTest, FailingLineEndsTheScriptNamingTheLine)
{
    struct Case {
        const char* script;
        const char* message;
    };
    for (auto c : std::vector<Case> {
             { "show\n\nfrobnicate now\nquit\n", "line 3: frobnicate now: unknown command 'frobnicate' (try help)" },
             { "tap Nowhere\n", "line 1: tap Nowhere: nothing visible matches 'Nowhere'" },
             { "# a comment\nexpect Goodbye\n", "line 2: expect Goodbye: the screen does not show 'Goodbye'" },
             { "wait soon\n", "line 1: wait soon: usage: wait <seconds>" },
             { "back\n", "line 1: back: there is no screen to go back to" },
         }) {
        errors.str("");
        EXPECT_EQ(script(c.script), 1) << c.script;
        EXPECT_EQ(errors.str(), std::string(c.message) + "\n") << c.script;
    }
}

TEST_F(DeviceTest, TypesIntoFieldsAndTapsControlsByOutletTitleOrTag)
{
    EXPECT_EQ(script("type ibName Ann Lee\ntap Greet\nexpect Hello Ann Lee\n"), 0) << errors.str();
    EXPECT_EQ(demo->greetings, 1);
    EXPECT_EQ(script("clear ibName\nexpect [ibName: (name)]\n"), 0) << errors.str();
}

TEST_F(DeviceTest, TapsAnAlertButtonByIndexOrTitle)
{
    struct Recorder : UIAlertViewDelegate {
        std::vector<long> taps;
        void alertView(const std::shared_ptr<UIAlertView>&, long index) override { taps.push_back(index); }
    };
    auto recorder = std::make_shared<Recorder>();
    auto alert = UIAlertView::initWithTitle("提示", "登录超时，请重新登录", recorder, std::nullopt, { "确定" });
    alert->show();
    EXPECT_EQ(script("expect 提示\nexpect [0] 确定\nalert 确定\nabsent 提示\n"), 0) << errors.str();
    EXPECT_EQ(recorder->taps, std::vector<long> { 0 });
}

}
