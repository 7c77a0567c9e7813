/*
 * Tests Device, which drives the application's screens with text commands. execute runs one line
 * and returns ok with a message; runScript runs a stream and stops at the first failing line;
 * runInteractive and runAtTerminal take lines from a stream or a pseudo terminal and draw the
 * screen; render gives the screen as text. DeviceTest shows a DemoViewController in a new key
 * window before each test, and can start MerchantService on loopback for the demo's requests.
 * Person types each line only once the screen has shown what it waits for. DeviceStart checks
 * prepare and apply against real files in a temporary folder, and the last tests cover web page
 * text.
 */
#include "KitTest.h"
#include "HangGuard.h"
#include "LoopbackServer.h"
#include "MerchantService.h"

#include "device/Device.h"
#include "device/WebPageLoader.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/NSPathUtilities.h"
#include "foundation/NSURL.h"
#include "foundation/RunLoop.h"
#include "foundation/UIKeyboardNotifications.h"
#include "services/http/ModelHttpClient.h"
#include "services/hud/Hud.h"
#include "services/scan/BarcodeReaderViewController.h"
#include "ui/UIAlertView.h"
#include "ui/UIApplication.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UINavigationController.h"
#include "ui/UINavigationItem.h"
#include "ui/UITableView.h"
#include "ui/UITableViewCell.h"
#include "ui/UITextField.h"
#include "ui/UITextInputMode.h"
#include "ui/UIWebView.h"
#include "ui/UIWindow.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include "device/ScreenRenderer.h"
#include "PseudoTerminal.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>

#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <pty.h>
#include <unistd.h>

namespace {

// A small demo scene: a greeting, a name field, a button that greets by name, and two that ask
// a server (at once, or after 0.5 s as the order screens do) and toast the reply.
class DemoViewController : public UIViewController {
public:
    // Weak: the view holds the field and the label through addSubview, and the actions reach them
    // with lock().
    std::weak_ptr<UITextField> nameField;
    std::weak_ptr<UILabel> greeting;
    // Counts Greet taps, so tests can tell whether a tap reached the button.
    int greetings = 0;
    // Empty until the service runs; ask() uses whatever address is here when it first makes its
    // client.
    std::string serverAddress;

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

        addButton("Greet", 80, [this] {
            ++greetings;
            greeting.lock()->setText("Hello " + nameField.lock()->text());
        });
        addButton("Ask", 120, [this] { ask(); });
        // The timer runs on the main run loop 0.5 s later on its clock; with the virtual clock the
        // settle test sees the clock move by exactly 0.5 s.
        addButton("Ask later", 160, [this] { RunLoop::main().after(0.5, [this] { ask(); }); });
        // A screen whose title comes with a reply, as an order's detail screen.
        addButton("Open", 240, [this] {
            auto detail = UIViewController::make<UIViewController>();
            navigationController()->pushViewController(detail, false);
            // The title is set only in the reply's callback, so until the reply arrives the pushed
            // screen has no title; the test for pushed screens checks that no empty title is
            // drawn.
            ask([detail] { detail->navigationItem()->setTitle("Detail"); });
        });
        // Six steps a fiftieth of a second apart, as an animation moves.
        addButton("Animate", 200, [this] {
            for (int step = 1; step <= 6; ++step)
                RunLoop::main().after(0.02 * step, [this, step] { greeting.lock()->setText("step " + std::to_string(step)); });
        });
    }

private:
    void addButton(const std::string& title, CGFloat y, std::function<void()> action)
    {
        auto button = UIButton::buttonWithType(UIButtonTypeSystem);
        button->setTitle(title, UIControlStateNormal);
        button->setFrame(CGRectMake(0, y, 100, 30));
        // The action is moved into the lambda the button keeps; the target is nullptr, since the
        // lambda alone does the work.
        button->addTarget(nullptr, [action = std::move(action)](const std::shared_ptr<UIControl>&) { action(); },
            UIControlEventTouchUpInside);
        view()->addSubview(button);
    }

    // A client of its own, whose connections go with the scene before the service stops.
    struct Client : ModelHttpClient {
        using ModelHttpClient::ModelHttpClient;
    };

    void ask(std::function<void()> then = nullptr)
    {
        // The client is made on the first ask and kept in the scene, so its connections go away
        // with the scene.
        if (!client)
            client = ModelHttpClient::create<Client>(serverAddress);
        // A weak handle, so the pending request does not keep the view alive.
        std::weak_ptr<UIView> host = view();
        // The reply's body is ignored: only whether an error came decides the toast text, "no
        // reply" or "reply 200".
        client->POST("__control/reset", nlohmann::json::object(), [host, then](const std::optional<HttpResponse>&, NSErrorPtr error) {
            // then runs before the toast is shown, so for Open the Detail title is in place when
            // the toast appears.
            if (then)
                then();
            auto hud = Hud::showAddedTo(host.lock(), true);
            hud->setMode(HudModeText);
            hud->setDetailsLabelText(error ? "no reply" : "reply 200");
        });
    }

    std::shared_ptr<Client> client;
};

struct DeviceTest : KitTest {
    void SetUp() override
    {
        KitTest::SetUp();
        showDemo();
        device = Device::make();
    }

    // A fresh demo scene in a fresh key window.
    void showDemo()
    {
        window = UIWindow::initWithFrame(CGRectMake(0, 0, 320, 480));
        demo = UIViewController::make<DemoViewController>();
        // A port above 0 means the service is running. showDemo is called again after
        // startService, so a new scene keeps the address.
        demo->serverAddress = service.port() > 0 ? service.baseUrl() : "";
        window->setRootViewController(UINavigationController::initWithRootViewController(demo));
        window->makeKeyAndVisible();
    }

    // Runs the text as a script, with screens going to out and failing lines to errors; the status
    // is 0 for success and 1 for a failed line, as the tests below expect.
    int script(const std::string& text)
    {
        std::istringstream in(text);
        return device->runScript(in, out, errors);
    }

    // The stand-in merchant service on loopback, for the demo's requests.
    void startService()
    {
        // A port above 0 means the service started; otherwise loadError says why.
        ASSERT_GT(service.start(0), 0) << service.loadError();
        demo->serverAddress = service.baseUrl();
    }

    MerchantService service;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<DemoViewController> demo;
    std::shared_ptr<Device> device;
    std::ostringstream out, errors;
};

// A person at the terminal: types each line once the screen has shown what they wait for since
// their last line (bounded in real time), and reads what the device draws meanwhile. The input
// is read on the device's reader thread, the output written on the main thread.
class Person : public std::streambuf {
public:
    // waitFor is looked for only in what was drawn after the previous line was typed; an empty
    // waitFor is found at once, since find of "" at a position not past the end returns that
    // position.
    struct Step {
        std::string waitFor; // empty: types at once
        std::string line;
    };
    explicit Person(std::vector<Step> steps)
        : m_steps(std::move(steps))
    {
    }

    // The keyboard stream reads from this Person through underflow; the screen stream writes
    // through Screen, which records what was drawn and wakes a waiting underflow.
    std::istream& keyboard() { return m_keyboard; }
    std::ostream& screen() { return m_screen; }
    // Returns a copy taken under the lock, because the screen side appends from another thread.
    std::string seen()
    {
        std::lock_guard lock(m_mutex);
        return m_seen;
    }

private:
    // The screen side.
    class Screen : public std::streambuf {
    public:
        explicit Screen(Person& person)
            : m_person(person)
        {
        }

    protected:
        // Routes a single character through xsputn, so all output takes the same locked path and
        // wakes waiters; not_eof keeps an eof argument from reading as an error.
        int_type overflow(int_type c) override
        {
            if (!traits_type::eq_int_type(c, traits_type::eof())) {
                char byte = traits_type::to_char_type(c);
                xsputn(&byte, 1);
            }
            return traits_type::not_eof(c);
        }
        // Appends under the lock and notifies after releasing it, waking the keyboard side that
        // waits in underflow.
        std::streamsize xsputn(const char* data, std::streamsize count) override
        {
            {
                std::lock_guard lock(m_person.m_mutex);
                m_person.m_seen.append(data, static_cast<size_t>(count));
            }
            m_person.m_changed.notify_all();
            return count;
        }

    private:
        Person& m_person;
    };

    // The keyboard side: the next line once its wait is over; the end of input after the last.
    int_type underflow() override
    {
        // Characters of the current line are still unread.
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        // After the last step the stream reports end of input, which ends the device's reading
        // loop.
        if (m_next == m_steps.size())
            return traits_type::eof();
        const Step& step = m_steps[m_next++];
        std::unique_lock lock(m_mutex);
        // Waits at most kHangGuard. If the text never shows, the line is still typed, so a stuck
        // screen fails the test's checks instead of hanging it.
        m_changed.wait_for(lock, kHangGuard,
            [&] { return m_seen.find(step.waitFor, m_typedAt) != std::string::npos; });
        // The next wait only counts what is drawn after this line was typed.
        m_typedAt = m_seen.size();
        // m_line owns the characters setg points into, so it must stay unchanged until the next
        // underflow replaces it.
        m_line = step.line + "\n";
        setg(m_line.data(), m_line.data(), m_line.data() + m_line.size());
        return traits_type::to_int_type(*gptr());
    }

    std::vector<Step> m_steps;
    size_t m_next { 0 };
    std::string m_line;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_seen;
    size_t m_typedAt { 0 };
    // Members are built in declaration order. The mutex, the condition variable and the seen text
    // exist before Screen can write into them, and m_screenBuffer exists before m_screen points at
    // it.
    Screen m_screenBuffer { *this };
    std::istream m_keyboard { this };
    std::ostream m_screen { &m_screenBuffer };
};

// Counts matches that do not overlap, since each search starts after the previous match: for
// example, "aa" occurs once in "aaa".
size_t occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

TEST_F(DeviceTest, ShowsTheScreenAndQuitsWithStatusZero)
{
    // The line after quit is never run, otherwise the unknown command would fail the script with
    // status 1.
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
             { "wait soon\n", "line 1: wait soon: usage: wait <seconds> (a number from 0 to 86400)" },
             { "back\n", "line 1: back: there is no screen to go back to" },
             // Meaningless words fail the line rather than pass unnoticed.
             { "expect\n", "line 1: expect: usage: expect <text>" },
             { "show\nkeyboard dance\n", "line 2: keyboard dance: usage: keyboard show <height> | keyboard hide | keyboard language <language>" },
         }) {
        // errors is reset so each case checks only its own message; out keeps growing.
        errors.str("");
        EXPECT_EQ(script(c.script), 1) << c.script;
        EXPECT_EQ(errors.str(), std::string(c.message) + "\n") << c.script;
    }
}

TEST_F(DeviceTest, TypesIntoFieldsAndTapsControlsByOutletTitleOrTag)
{
    EXPECT_EQ(script("type ibName Ann Lee\ntap Greet\nexpect Hello Ann Lee\n"), 0) << errors.str();
    EXPECT_EQ(demo->greetings, 1);
    // A shown text may come in quotes, as completion offers a text with spaces.
    EXPECT_EQ(script("tap \"Greet\"\n"), 0) << errors.str();
    EXPECT_EQ(demo->greetings, 2);
    // Clearing the field brings back its placeholder, drawn in parentheses.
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
    // Buttons are listed with their index, as in "[0] 确定"; "alert 确定" taps by title, and the
    // delegate gets index 0. absent then shows the alert is gone.
    EXPECT_EQ(script("expect 提示\nexpect [0] 确定\nalert 确定\nabsent 提示\n"), 0) << errors.str();
    EXPECT_EQ(recorder->taps, std::vector<long> { 0 });
}

TEST_F(DeviceTest, AnOpenAlertRefusesWhatWouldTouchTheScreenBehindIt)
{
    auto alert = UIAlertView::initWithTitle("提示", "登录超时，请重新登录", nullptr, "取消", { "确定" });
    alert->show();
    // The refusal lists the cancel button first, then the other buttons.
    const std::string refusal = "an alert is open (提示): answer it first with alert <取消, 确定>";
    for (const char* line : { "tap Greet", "type ibName Ann", "clear ibName", "back", "keyboard show 216" }) {
        auto result = device->execute(line);
        EXPECT_FALSE(result.ok) << line;
        EXPECT_EQ(result.message, refusal) << line;
    }
    EXPECT_EQ(demo->greetings, 0);
    // Events from outside the phone arrive whatever the screen shows.
    for (const char* line : { "push active {\"aps\": {\"alert\": \"新订单\"}}", "pushtoken 0a0b", "pushfail", "location 23.1 113.3",
             "scan picture.png", "state background" }) {
        EXPECT_NE(device->execute(line).message, refusal) << line;
    }
    EXPECT_TRUE(device->execute("location 23.1 113.3").ok);
    // Once the alert is answered, a tap reaches the screen again, so greetings goes from 0 to 1.
    EXPECT_EQ(script("show\nexpect Hello\nwait 1\nsettle\nalert 确定\ntap Greet\n"), 0) << errors.str();
    EXPECT_EQ(demo->greetings, 1);
}

TEST_F(DeviceTest, AReplyThatArrivesAfterACommandIsDrawnWithoutOne)
{
    startService();
    // Types `quit` only once the toast has been drawn; the device runs no command meanwhile.
    Person person({ { "", "tap Ask" }, { "reply 200", "quit" } });
    EXPECT_EQ(device->runInteractive(person.keyboard(), person.screen()), 0);
    std::string seen = person.seen();
    auto toast = seen.find("reply 200");
    ASSERT_NE(toast, std::string::npos) << seen;
    // After the prompt that followed the tap, and drawn once.
    EXPECT_LT(seen.rfind("> ", toast), toast) << seen;
    EXPECT_EQ(occurrences(seen, "reply 200"), 1u) << seen;
}

TEST_F(DeviceTest, AtTheKeyboardAFailureIsPrintedOnceAndAnUnchangedScreenIsNotDrawnAgain)
{
    std::istringstream in("tap Nowhere\nexpect Hello\nquit\n");
    std::ostringstream screen;
    EXPECT_EQ(device->runInteractive(in, screen), 0);
    // The screen is drawn once at the start; neither the failed tap nor the passing expect changes
    // it, so it is not drawn again.
    EXPECT_EQ(occurrences(screen.str(), "nothing visible matches 'Nowhere'"), 1u) << screen.str();
    EXPECT_EQ(occurrences(screen.str(), "== Demo =="), 1u) << screen.str();
}

TEST_F(DeviceTest, SettleAndWaitforRunADelayedRequestAndItsReply)
{
    startService();
    // showDemo gives each way of waiting a new scene, with the service address kept, so the first
    // round's toast cannot satisfy the second.
    for (const char* wait : { "settle", "waitfor reply 200" }) {
        showDemo();
        double start = RunLoop::main().now();
        // absent right after the tap shows that the reply is not there before the wait runs the
        // timer.
        EXPECT_EQ(script(std::string("tap Ask later\nabsent reply 200\n") + wait + "\nexpect reply 200\n"), 0)
            << wait << ": " << errors.str();
        // The clock went on to the timer and no further.
        EXPECT_DOUBLE_EQ(RunLoop::main().now() - start, 0.5) << wait;
    }
    EXPECT_NE(out.str().find("settled: "), std::string::npos) << out.str();
    // With nothing left pending, settle says so instead of moving the clock.
    EXPECT_EQ(script("settle\n"), 0);
    EXPECT_NE(out.str().find("settled: nothing was pending"), std::string::npos) << out.str();
}

TEST_F(DeviceTest, KeyboardShowsWithAHeightHidesAndSwitchesLanguage)
{
    std::vector<std::pair<std::string, CGFloat>> seen;
    // Each observer records the notification's name and the height of the keyboard's end frame.
    for (const auto& name : { UIKeyboardWillShowNotification, UIKeyboardWillHideNotification }) {
        NSNotificationCenter::defaultCenter().addObserverForName(name, nullptr, nullptr, [&](const NSNotification& note) {
                seen.emplace_back(note.name(), note.userInfoValue<CGRect>(UIKeyboardFrameEndUserInfoKey).height());
        });
    }
    EXPECT_EQ(script("keyboard show 300\nkeyboard hide\nkeyboard language zh-Hans\n"), 0) << errors.str();
    // Hiding carries the last shown height of 300, and switching language sends neither
    // notification, so exactly two entries are recorded.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, CGFloat>> { { UIKeyboardWillShowNotification, 300 }, { UIKeyboardWillHideNotification, 300 } }));
    EXPECT_EQ(UITextInputMode::currentInputMode()->primaryLanguage(), "zh-Hans");
}

TEST_F(DeviceTest, EveryCommandAnswers)
{
    struct Case {
        const char* line;
        bool ok;
        std::string message;
    };
    // The cases run in order on one device, so some answers depend on earlier lines: the second
    // "state background" reports "already", and "keyboard zh-Hans" reports "already" after the
    // line before set it. The short "keyboard zh-Hans" form is accepted, while "keyboard fr" gets
    // the usage message.
    for (auto c : std::vector<Case> {
             { "tap", false, "usage: tap <outlet | #tag | shown text>" },
             { "type", false, "usage: type <field> <text>" },
             { "clear", false, "usage: clear <field>" },
             { "keyboard show 99999", false, "keyboard show <height>: the height is more than 0 and at most the screen's 480 points" },
             { "keyboard show -5", false, "keyboard show <height>: the height is more than 0 and at most the screen's 480 points" },
             { "state background", true, "the application is now background (it was active)\n" },
             { "state background", true, "the application is already background\n" },
             { "state active", true, "the application is now active (it was background)\n" },
             { "location none", true, "the position is now unknown\n" },
             { "expect Hello", true, "the screen shows 'Hello'\n" },
             { "absent Goodbye", true, "the screen does not show 'Goodbye'\n" },
             { "expect", false, "usage: expect <text>" },
             { "absent", false, "usage: absent <text>" },
             { "show me", false, "usage: show (it takes no words)" },
             { "quit now", false, "usage: quit (it takes no words)" },
             { "help tap", true, "  tap <outlet | #tag | shown text>\n" },
             { "help quit", true, "  quit\n" },
             { "help tap twice", false, "usage: help [COMMAND]" },
             { "help dance", false, "unknown command 'dance' (try help)" },
             { "rows please", false, "usage: rows (it takes no words)" },
             { "back now", false, "usage: back (it takes no words)" },
             { "keyboard dance", false, "usage: keyboard show <height> | keyboard hide | keyboard language <language>" },
             { "keyboard language fr", false, "keyboard language <language>: the keyboards are zh-Hans (composes Chinese) and en-US" },
             { "keyboard fr", false, "usage: keyboard show <height> | keyboard hide | keyboard language <language>" },
             { "keyboard language zh-Hans", true, "the keyboard's language is zh-Hans\n" },
             { "keyboard zh-Hans", true, "the keyboard's language is zh-Hans already\n" },
             { "keyboard language en-US", true, "the keyboard's language is en-US\n" },
         }) {
        auto result = device->execute(c.line);
        EXPECT_EQ(result.ok, c.ok) << c.line;
        EXPECT_EQ(result.message, c.message) << c.line;
    }
    // "quit now" was refused, so no quit was requested.
    EXPECT_FALSE(device->quitRequested());
    // At the keyboard, a command that changed nothing on screen says so, though a poll that
    // comes back every few seconds is due within the second.
    RunLoop::main().schedule(5.0, true, [] {});
    RunLoop::main().advance(3.5);
    std::istringstream in("wait 1\nquit\n");
    std::ostringstream screen;
    EXPECT_EQ(device->runInteractive(in, screen), 0);
    EXPECT_NE(screen.str().find("> (done; nothing on screen changed)\n"), std::string::npos) << screen.str();
}

TEST_F(DeviceTest, APushPayloadFileIsReadOnlyAsFarAsANotificationCanGoAndOnlyFromARegularFile)
{
    const std::string home = NSHomeDirectory();
    const std::string large = home + "/large.json";
    // The 5000-character alert makes the file larger than the 4096-byte bound.
    std::ofstream(large) << "{\"aps\": {\"alert\": \"" << std::string(5000, 'x') << "\"}}";
    // A pipe nobody writes to would block a reader for ever.
    const std::string pipe = home + "/payload.fifo";
    // No one writes to this pipe, so a reader that opened it and read would block; the command
    // must refuse it as not a regular file.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        std::string file;
        std::string message;
    };
    // Each refusal names the path and a reason; the size in the first case is the file's real
    // size.
    for (const auto& c : std::vector<Case> {
             { large, "cannot read the push payload file '" + large + "': is beyond the bound of 4096 bytes (" + std::to_string(std::filesystem::file_size(large)) + " bytes)" },
             { "/dev/zero", "cannot read the push payload file '/dev/zero': is not a regular file" },
             { pipe, "cannot read the push payload file '" + pipe + "': is not a regular file" },
             { home, "cannot read the push payload file '" + home + "': it is a folder" },
             { "/no/such.json", "cannot read the push payload file '/no/such.json': no such file" },
         }) {
        auto result = device->execute("push active " + c.file);
        EXPECT_FALSE(result.ok) << c.file;
        EXPECT_EQ(result.message, c.message);
    }
    ::unlink(pipe.c_str());
}

TEST_F(DeviceTest, OneCommandDrawsOneScreenOnceItHasSettled)
{
    // The real clock, so the six steps 0.02 s apart happen in real time while the device decides
    // when the screen has settled.
    RunLoop::main().setVirtualClock(false);
    Person person({ { "", "tap Animate" }, { "step 6", "quit" } });
    EXPECT_EQ(device->runInteractive(person.keyboard(), person.screen()), 0);
    RunLoop::main().setVirtualClock(true);
    const std::string seen = person.seen();
    // Two screens: the first drawing and the one after the animation settled; step 3 never
    // appears, so the screen was not drawn partway through.
    EXPECT_EQ(occurrences(seen, "== Demo =="), 2u) << seen;
    EXPECT_EQ(seen.find("step 3"), std::string::npos) << seen;
}

// A list of two rows, each a caption and a count, as the home page's categories.
struct CategoryRows : UITableViewDataSource {
    // Two rows, each with a caption label and a count label placed to its right.
    long numberOfRowsInSection(UITableView&, long) override { return 2; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) override
    {
        auto cell = UIView::make<UITableViewCell>(CGRectMake(0, 0, 320, 44));
        auto caption = UIView::make<UILabel>(CGRectMake(0, 0, 200, 44));
        caption->setText(indexPath.row == 0 ? "待发货订单" : "待自提订单");
        auto count = UIView::make<UILabel>(CGRectMake(200, 0, 100, 44));
        count->setText(indexPath.row == 0 ? "14" : "3");
        cell->contentView()->addSubview(caption);
        cell->contentView()->addSubview(count);
        return cell;
    }
};

TEST_F(DeviceTest, EachRowOfAListIsOneLineAndAPresentedScreenCoversTheOthers)
{
    auto rows = std::make_shared<CategoryRows>();
    auto table = UITableView::initWithFrame(CGRectMake(0, 240, 320, 200));
    table->setDataSource(rows);
    demo->view()->addSubview(table);
    std::string screen = device->render();
    // Each row becomes one line, with its labels joined by " | ".
    EXPECT_NE(screen.find("待发货订单 | 14\n待自提订单 | 3\n"), std::string::npos) << screen;

    auto reader = UIViewController::make<UIViewController>();
    auto prompt = UIView::make<UILabel>();
    prompt->setText("Point the camera at a barcode");
    reader->view()->addSubview(prompt);
    demo->presentViewController(reader, false);
    screen = device->render();
    EXPECT_NE(screen.find("Point the camera at a barcode"), std::string::npos) << screen;
    for (const char* beneath : { "== Demo ==", "Hello", "(Greet)", "待发货订单" })
        EXPECT_EQ(screen.find(beneath), std::string::npos) << beneath << " in\n" << screen;
    // findView does not find views under the presented screen, so they cannot be tapped.
    EXPECT_FALSE(device->findView("Greet")) << "what lies beneath cannot be tapped";
}

TEST_F(DeviceTest, APushedScreenIsDrawnOnceItHasItsTitle)
{
    startService();
    Person person({ { "", "tap Open" }, { "== Detail ==", "quit" } });
    EXPECT_EQ(device->runInteractive(person.keyboard(), person.screen()), 0);
    const std::string seen = person.seen();
    // The navigation bar is drawn as a back marker, then the title between "=="; "==  ==" would
    // mean the screen was drawn before its title arrived.
    EXPECT_NE(seen.find("‹ back | == Detail =="), std::string::npos) << seen;
    EXPECT_EQ(seen.find("==  =="), std::string::npos) << seen;
}

TEST_F(DeviceTest, AFailingScriptLineShowsTheScreenAsItWas)
{
    EXPECT_EQ(script("type ibName Ann\ntap Nowhere\n"), 1);
    const std::string shown = out.str();
    auto heading = shown.find("── the screen when line 2 failed ──\n");
    ASSERT_NE(heading, std::string::npos) << shown;
    EXPECT_NE(shown.find("[ibName: Ann]", heading), std::string::npos) << shown;
    EXPECT_EQ(errors.str(), "line 2: tap Nowhere: nothing visible matches 'Nowhere'\n");
}

TEST_F(DeviceTest, WaitRefusesTimesThatAreNotFiniteOrBeyondADay)
{
    const std::string usage = "usage: wait <seconds> (a number from 0 to 86400)";
    struct Case {
        const char* line;
        std::string message;
    };
    // inf, nan and negative numbers get the usage message; finite numbers above 86400, even 1e300,
    // get the one-day limit.
    for (auto c : std::vector<Case> {
             { "wait inf", usage },
             { "wait nan", usage },
             { "wait -1", usage },
             { "wait 1e300", "wait 1e300: at most 86400 s (one day) of clock time" },
             { "wait 86401", "wait 86401: at most 86400 s (one day) of clock time" },
         }) {
        auto result = device->execute(c.line);
        EXPECT_FALSE(result.ok) << c.line;
        EXPECT_EQ(result.message, c.message) << c.line;
    }
    const double start = RunLoop::main().now();
    // Exactly 86400 is accepted, and the virtual clock moves by that amount.
    EXPECT_TRUE(device->execute("wait 86400").ok);
    EXPECT_DOUBLE_EQ(RunLoop::main().now() - start, 86400);
}

TEST(ScreenText, ControlAndDirectionCharactersShowAsEscapes)
{
    struct Case {
        std::string text;
        std::string shown;
    };
    for (auto c : std::vector<Case> {
             { "天河店 A-1\n", "天河店 A-1\n" },
             { "\x1b[2Jcleared", "\\x1B[2Jcleared" },
             { std::string("a\0b\tc\rd\x7f", 8), "a\\x00b  c\\x0Dd\\x7F" },
             // A tab reaches the next stop of 8 columns, a Chinese character taking two.
             { "下单人：孙丽\t13931570217", "下单人：孙丽    13931570217" },
             { "a\tb\tc\nabcdefgh\ti\n\tj", "a       b       c\nabcdefgh        i\n        j" },
             { "\xc2\x9b" "6n", "\\u009B6n" },
             { "abc\xe2\x80\xae" "def", "abc\\u202Edef" },
             { "\xe2\x81\xa6x\xe2\x81\xa9 \xe2\x80\x8f \xd8\x9c", "\\u2066x\\u2069 \\u200F \\u061C" },
             { "\xff\xc0\xaf ok", "\\xFF\\xC0\\xAF ok" },
         }) {
        EXPECT_EQ(ScreenRenderer::printable(c.text), c.shown) << c.shown;
    }
}

TEST_F(DeviceTest, TheScreenShowsAServersControlCharactersAsEscapesAndAnAlertFramesEveryLine)
{
    demo->greeting.lock()->setText("\x1b[2J\xe2\x80\xae门店");
    auto alert = UIAlertView::initWithTitle("提示", "第一行\n第二行", nullptr, std::nullopt, { "确定" });
    alert->show();
    const std::string screen = device->render();
    EXPECT_NE(screen.find("\\x1B[2J\\u202E门店"), std::string::npos) << screen;
    // No raw escape byte is left anywhere in the drawn screen.
    EXPECT_EQ(screen.find('\x1b'), std::string::npos) << screen;
    // Each line of an alert's message starts with the frame mark "│ ".
    EXPECT_NE(screen.find("│ 第一行\n│ 第二行\n"), std::string::npos) << screen;
    // A message that ends with a line break (an update offer without notes) keeps its empty line.
    alert->tapButtonAtIndex(0);
    // The first alert was closed by the tap, so this offer is the one drawn.
    UIAlertView::initWithTitle("提示", "发现新版本V2.1，是否下载更新？\n", nullptr, std::nullopt, { "确定" })->show();
    const std::string offer = device->render();
    EXPECT_NE(offer.find("│ 发现新版本V2.1，是否下载更新？\n│ \n│ [0] 确定\n"), std::string::npos) << offer;
}

TEST_F(DeviceTest, BackWhileTheBarcodeReaderIsShownSaysHowToLeaveIt)
{
    demo->navigationController()->pushViewController(UIViewController::make<UIViewController>(), false);
    demo->navigationController()->presentViewController(UIViewController::make<BarcodeReaderViewController>(), false);
    auto result = device->execute("back");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "the barcode reader is shown and has no back button: leave it with scan cancel");
    // back is refused and the pushed screen stays, so the stack still holds two controllers.
    EXPECT_EQ(demo->navigationController()->viewControllers().size(), 2u) << "the screen under the reader stays";
}

TEST_F(DeviceTest, AtATerminalAHalfTypedLineSurvivesARedrawAndTheHistoryIsKept)
{
    // A pseudo terminal; its device side is passed as both input and output below.
    Terminal terminal;
    std::string failure;
    std::thread person([&] {
        // Types the keys, then waits for text shown from position from on. Only the first failure
        // is kept; once there is one, later steps still type but do not wait.
        auto step = [&](const std::string& keys, const std::string& until, size_t from) {
            terminal.type(keys);
            if (!failure.empty() || terminal.waitFor(until, from))
                return;
            failure = "no '" + until + "' after typing '" + keys + "'";
        };
        // Without a prompt it still types quit, so runAtTerminal returns and join cannot hang.
        if (!terminal.waitFor("> ")) {
            failure = "no prompt";
            terminal.type("quit\n");
            return;
        }
        step("ro", "ro", 0);
        // The screen changes while "ro" waits at the prompt.
        RunLoop::main().post([&] { demo->greeting.lock()->setText("Changed"); });
        terminal.waitFor("Changed");
        const size_t redrawn = terminal.seen().find("Changed");
        // The redraw must show the prompt with "ro" again, found only after the changed text.
        step("", "> ro", redrawn);
        // Finishing the word as "rows" runs that command, which reports no rows; the check below
        // for no unknown command shows the two halves were joined.
        step("ws\r", "no rows on screen", redrawn);
        terminal.type("quit\r");
    });
    EXPECT_EQ(device->runAtTerminal(terminal.deviceSide(), terminal.deviceSide()), 0);
    person.join();
    EXPECT_EQ(failure, "") << terminal.seen();
    EXPECT_EQ(terminal.seen().find("unknown command"), std::string::npos) << terminal.seen();
    // The history file in the home folder keeps the line that ran.
    std::ifstream history(NSHomeDirectory() + "/device-history");
    std::stringstream kept;
    kept << history.rdbuf();
    EXPECT_NE(kept.str().find("rows"), std::string::npos) << kept.str();
}

TEST_F(DeviceTest, AtATerminalTabCompletesCommandNamesAndWhatTheScreenShows)
{
    Terminal terminal;
    std::thread person([&] {
        terminal.waitFor("> ");
        // "sett" plus tab completes to settle.
        terminal.type("sett\t\r");
        terminal.waitFor("settled: ");
        terminal.type("type ibName 王小明\r");
        terminal.waitFor("[ibName: 王小明]");
        // "Gre" plus tab completes to the shown text Greet.
        terminal.type("tap Gre\t\r");
        terminal.waitFor("Hello 王小明");
        // The screen is drawn while the tap runs; the prompt comes back once it has ended.
        terminal.waitFor("> ", terminal.seen().find("Hello 王小明"));
        // Ctrl-C at the prompt takes the half-typed line away.
        terminal.type("abc");
        terminal.waitFor("abc");
        ::kill(::getpid(), SIGINT);
        // The signal cancels the half-typed "abc", so "rows" is typed on a clean line; the last
        // check finds no "abcrows".
        terminal.waitFor("^C");
        terminal.type("rows\r");
        terminal.waitFor("no rows on screen");
        terminal.type("quit\r");
    });
    EXPECT_EQ(device->runAtTerminal(terminal.deviceSide(), terminal.deviceSide()), 0);
    person.join();
    EXPECT_NE(terminal.seen().find("settled: nothing was pending"), std::string::npos) << terminal.seen();
    EXPECT_EQ(demo->greetings, 1) << terminal.seen();
    EXPECT_NE(terminal.seen().find("Hello 王小明"), std::string::npos) << terminal.seen();
    EXPECT_EQ(terminal.seen().find("abcrows"), std::string::npos) << terminal.seen();
}

TEST_F(DeviceTest, AQuitOrAnInterruptionEndsARunningWaitAtOnce)
{
    // On the real clock a wait of a minute would hold the test for that long.
    RunLoop::main().setVirtualClock(false);
    // Measured in real time, so a wait that ran its whole minute would exceed kHangGuard.
    const auto began = std::chrono::steady_clock::now();
    Terminal terminal;
    std::thread person([&] {
        terminal.waitFor("> ");
        terminal.type("wait 60\r");
        terminal.waitFor("wait 60");
        terminal.type("quit\r");
    });
    EXPECT_EQ(device->runAtTerminal(terminal.deviceSide(), terminal.deviceSide()), 0);
    person.join();
    EXPECT_LT(std::chrono::steady_clock::now() - began, kHangGuard);
    // The wait's report may still be on its way through the terminal, so the test waits for it
    // before searching.
    terminal.waitFor("interrupted after");
    EXPECT_NE(terminal.seen().find("wait ended early: interrupted after"), std::string::npos) << terminal.seen();

    // Ctrl-C comes as an interruption while the command runs: here from a timer of the run loop.
    RunLoop::main().after(0.2, [] { Device::interrupt(); });
    const double start = RunLoop::main().now();
    auto result = device->execute("wait 60");
    EXPECT_TRUE(result.ok);
    EXPECT_LT(RunLoop::main().now() - start, 30);
    // rfind starting at position 0 returns 0 only when the message starts with this text.
    EXPECT_EQ(result.message.rfind("wait ended early: interrupted after ", 0), 0u) << result.message;
    // The virtual clock is restored for the tests that follow.
    RunLoop::main().setVirtualClock(true);
}

// A folder of real files for the start's options: a script, a payload, a pipe, a folder, a link.
struct DeviceStart : KitTest {
    void SetUp() override
    {
        KitTest::SetUp();
        // mkdtemp replaces the XXXXXX in place, so pattern then holds the name of the folder it
        // made.
        char pattern[] = "/tmp/qv-device-start-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        std::ofstream(folder + "/script.txt") << "show\nquit\n";
        std::ofstream(folder + "/payload.json") << "{\"aps\": {\"alert\": \"新订单\"}}";
        std::ofstream(folder + "/precious.txt") << "not the log";
        ASSERT_EQ(::mkfifo((folder + "/pipe").c_str(), 0600), 0);
        ASSERT_EQ(::mkdir((folder + "/sub").c_str(), 0700), 0);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        KitTest::TearDown();
    }

    // The pointers point into the strings' buffers, so words must outlive argv and must not change
    // meanwhile.
    static std::vector<char*> arguments(std::vector<std::string>& words)
    {
        std::vector<char*> argv;
        for (auto& word : words)
            argv.push_back(word.data());
        return argv;
    }

    // The start in a process of its own, since a start that goes on sends this process's stderr
    // to the log: its status (0 when the application would launch) and what it printed.
    std::pair<int, std::string> startElsewhere(std::vector<std::string> words, const std::string& temporaryFolder)
    {
        const std::string printed = folder + "/printed.txt";
        const pid_t child = ::fork();
        if (child == 0) {
            // In the child, stdout and stderr both go to printed.txt, which the parent reads after
            // waitpid.
            const int out = ::open(printed.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
            ::setenv("TMPDIR", temporaryFolder.c_str(), 1);
            // What an earlier process of this number left where the log would go.
            ::symlink((folder + "/precious.txt").c_str(), (temporaryFolder + "/qvmerchant-" + std::to_string(::getpid()) + ".log").c_str());
            auto argv = arguments(words);
            // prepare gives a status when the start stops and std::nullopt when the application
            // would launch, which value_or maps to 0.
            auto status = Device::make()->prepare(static_cast<int>(argv.size()), argv.data());
            // _exit skips the flushing that a normal exit does, so cout is flushed first.
            std::cout.flush();
            ::_exit(status.value_or(0));
        }
        int status = -1;
        ::waitpid(child, &status, 0);
        std::ifstream in(printed);
        std::stringstream text;
        text << in.rdbuf();
        // -1 when the child did not exit normally.
        return { WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str() };
    }

    std::string folder;
};

TEST_F(DeviceStart, AnOptionNamingAFileItCannotUseStopsTheRunBeforeAnythingStarts)
{
    const std::string home = NSHomeDirectory();
    // A link to precious.txt, for the case where --log names a symbolic link.
    ASSERT_EQ(::symlink((folder + "/precious.txt").c_str(), (folder + "/planted.log").c_str()), 0);
    struct Case {
        std::vector<std::string> words;
        std::string complaint;
    };
    const std::string f = folder;
    for (auto c : std::vector<Case> {
             { { "--script", "/no/such/script.txt" }, "cannot read the script /no/such/script.txt: no such file" },
             { { "--script", f + "/sub" }, "cannot read the script " + f + "/sub: it is a folder" },
             { { "--script", f + "/pipe" }, "cannot read the script " + f + "/pipe: is not a regular file (--script - reads standard input)" },
             { { "--launch-push", f + "/none.json" }, "cannot read the push payload " + f + "/none.json (--launch-push): no such file" },
             { { "--launch-push", f + "/sub" }, "cannot read the push payload " + f + "/sub (--launch-push): it is a folder" },
             { { "--launch-push", f + "/pipe" }, "cannot read the push payload " + f + "/pipe (--launch-push): is not a regular file" },
             { { "--home", f + "/script.txt" }, "--home " + f + "/script.txt: it is not a folder" },
             { { "--stats", f + "/no/stats.txt" }, "cannot write the figures to " + f + "/no/stats.txt (--stats): no such folder " + f + "/no" },
             { { "--stats", f + "/sub" }, "cannot write the figures to " + f + "/sub (--stats): it is a folder" },
             { { "--system-version", "abc" }, "--system-version abc: a version is numbers joined by dots (7.1, 8.0.2)" },
             { { "--system-version", "7..1" }, "--system-version 7..1: a version is numbers joined by dots (7.1, 8.0.2)" },
             { { "--log", f + "/planted.log" }, "cannot write the log file " + f + "/planted.log: it is a symbolic link" },
         }) {
        // Each case names a home elsewhere, and the check that NSHomeDirectory is unchanged shows
        // that a refused start set nothing up.
        std::vector<std::string> words { "qvmerchant", "--home", f + "/elsewhere" };
        words.insert(words.end(), c.words.begin(), c.words.end());
        auto argv = arguments(words);
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        auto status = Device::make()->prepare(static_cast<int>(argv.size()), argv.data());
        std::string said = testing::internal::GetCapturedStdout();
        std::string complaint = testing::internal::GetCapturedStderr();
        // Status 2, one line of complaint on stderr, and nothing on stdout.
        EXPECT_EQ(status, std::optional<int>(2)) << c.complaint;
        EXPECT_EQ(complaint, c.complaint + "\n");
        EXPECT_EQ(said, "");
        EXPECT_EQ(NSHomeDirectory(), home);
    }
    std::ifstream kept(folder + "/precious.txt");
    // The linked file keeps its content, so the refused log link was not opened for writing.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not the log");
}

// What the start found readable is read when it is used, through the one bounded read: a pipe,
// a device or a folder put in its place meanwhile is refused with the read's reason, and nothing
// waits on it.
TEST_F(DeviceStart, AFileReplacedAfterTheStartIsRefusedWhenItIsRead)
{
    const std::string script = folder + "/script.txt", payload = folder + "/payload.json";
    struct Case {
        const char* name;
        std::function<void(const std::string&)> replace;
        std::string reason;
    };
    const Case cases[] = {
        { "a pipe", [](const std::string& path) { ::mkfifo(path.c_str(), 0600); }, "is not a regular file" },
        { "a device", [](const std::string& path) { ::symlink("/dev/zero", path.c_str()); }, "is not a regular file" },
        { "a folder", [](const std::string& path) { ::mkdir(path.c_str(), 0700); }, "it is a folder" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Device::Options options;
        options.script = script;
        options.launchPush = payload;
        options.virtualClock = true;
        auto device = Device::make();
        // Both files are regular when apply checks them, and they are replaced only afterwards.
        device->apply(options);
        for (const auto& path : { script, payload }) {
            // remove_all also takes away the link or pipe an earlier case left at the same path.
            std::filesystem::remove_all(path);
            c.replace(path);
        }
        testing::internal::CaptureStderr();
        // The payload is refused and the launch goes on without it, while run gives 2 because the
        // script is refused.
        EXPECT_FALSE(device->launchOptions());
        EXPECT_EQ(device->run(), 2);
        const std::string said = testing::internal::GetCapturedStderr();
        for (const auto& complaint : { "cannot read the push payload file '" + payload + "': " + c.reason + "; launching without it\n",
                 "cannot read the script " + script + ": " + c.reason + "\n" })
            EXPECT_NE(said.find(complaint), std::string::npos) << said;
        UIApplication::setExitHandler(nullptr);
    }
}

TEST_F(DeviceStart, TheLogFileIsTheOperatorsAloneAndNoPlantedLinkIsFollowed)
{
    // lstat looks at the link itself and not its target; the mask keeps the permission bits, and a
    // missing path gives 0.
    auto modeOf = [](const std::string& path) {
        struct stat status {};
        return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0u;
    };
    // The file the device names itself: a link planted at its name is passed over for a new file.
    const std::string temporary = folder + "/sub";
    // TMPDIR is folder/sub, where the child has planted a link at the log name built from its own
    // process number.
    auto [status, printed] = startElsewhere({ "qvmerchant", "--home", folder + "/home", "--script", folder + "/script.txt" }, temporary);
    EXPECT_EQ(status, 0) << printed;
    const std::string prefix = "the application's log goes to " + temporary + "/qvmerchant-";
    ASSERT_EQ(printed.rfind(prefix, 0), 0u) << printed;
    const std::string said = "the application's log goes to ";
    // The log's path is cut from the first printed line, after the fixed words.
    const std::string logFile = printed.substr(said.size(), printed.find('\n') - said.size());
    // The name built from the process number held the planted link, so the device chose the name
    // ending in "-2.log".
    EXPECT_NE(logFile.find("-2.log"), std::string::npos) << logFile;
    EXPECT_EQ(modeOf(logFile), 0600u) << logFile;

    // A file named with --log: made 0600; a link there is refused, its target untouched.
    const std::string named = folder + "/named.log";
    std::tie(status, printed) = startElsewhere({ "qvmerchant", "--home", folder + "/home", "--log", named, "--script", folder + "/script.txt" }, temporary);
    EXPECT_EQ(status, 0) << printed;
    EXPECT_EQ(printed, "the application's log goes to " + named + "\n");
    EXPECT_EQ(modeOf(named), 0600u);
    ::unlink(named.c_str());
    // The file just made is swapped for a link with the same name.
    ASSERT_EQ(::symlink((folder + "/precious.txt").c_str(), named.c_str()), 0);
    // Only --log this time: the refusal comes before anything else, with status 2.
    std::tie(status, printed) = startElsewhere({ "qvmerchant", "--log", named }, temporary);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(printed, "cannot write the log file " + named + ": it is a symbolic link\n");
    std::ifstream kept(folder + "/precious.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not the log");
}

}

namespace {

TEST(WebPageText, KeepsWhatAReaderSees)
{
    struct Case {
        const char* html;
        const char* text;
    };
    // Tags go, and runs of spaces and line breaks become one space. Script and style contents are
    // dropped, entities are decoded with &nbsp; as a space, and an unclosed tag is dropped along
    // with the space before it.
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

using WebPageTest = KitTest;

TEST_F(WebPageTest, TheDeviceFetchesAWebViewsPageAndShowsItsText)
{
    LoopbackServer server;
    // Serves the page at this path with status 200, an HTML content type and the given body.
    server.on("/down.html", { 200, "text/html; charset=utf-8", "<html><body><p>系统升级中</p></body></html>" });

    auto device = Device::make();
    device->apply({});
    auto webView = UIView::make<UIWebView>();
    webView->loadRequest(NSURLRequest::requestWithURL(NSURL::URLWithString(server.url("/down.html"))));
    // Runs the main loop until the page text arrives, or kHangGuardSeconds pass.
    ASSERT_TRUE(RunLoop::main().waitUntil([&] { return webView->loadedPageText().has_value(); }, kHangGuardSeconds));
    EXPECT_EQ(*webView->loadedPageText(), "系统升级中");
}

}
