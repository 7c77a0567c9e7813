#include "device/Device.h"
#include "device/WebPageLoader.h"
#include "foundation/NSURL.h"
#include "ui/UIWebView.h"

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
#include <httplib.h>

#include <sstream>
#include <thread>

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

namespace {

TEST(WebPageText, KeepsWhatAReaderSees)
{
    struct Case {
        const char* html;
        const char* text;
    };
    for (auto c : std::vector<Case> {
             { "<html><body><h1>服务维护中</h1>\n<p>请稍后 再试</p></body></html>", "服务维护中 请稍后 再试" },
             { "<script>var hidden = 1;</script><style>p {}</style>Shown", "Shown" },
             { "a &amp; b &lt;c&gt; &quot;d&quot;&nbsp;e", "a & b <c> \"d\" e" },
             { "unclosed <b", "unclosed" },
             { "", "" },
         }) {
        EXPECT_EQ(WebPageLoader::readableText(c.html), c.text) << c.html;
    }
}

TEST(WebPageText, TheDeviceFetchesAWebViewsPageAndShowsItsText)
{
    httplib::Server server;
    // One request per connection, so that stopping the server does not wait on an idle one.
    server.set_keep_alive_max_count(1);
    server.Get("/down.html", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<html><body><p>系统升级中</p></body></html>", "text/html; charset=utf-8");
    });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });

    RunLoop::main().reset();
    auto device = Device::make();
    device->apply({});
    RunLoop::main().setVirtualClock(true);
    auto webView = UIView::make<UIWebView>();
    webView->loadRequest(NSURLRequest::requestWithURL(NSURL::URLWithString("http://127.0.0.1:" + std::to_string(port) + "/down.html")));
    bool loaded = RunLoop::main().waitUntil([&] { return webView->loadedPageText().has_value(); }, 10.0);

    server.stop();
    serving.join();
    UIWebView::setLoadHook(nullptr);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*webView->loadedPageText(), "系统升级中");
}

}
