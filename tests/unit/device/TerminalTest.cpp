// The device under a person's hands at a terminal (a pseudo-terminal): keys typed while a command
// runs, Ctrl-C, long lines, completion and the prompt's history file.

#include "CraftedFiles.h"
#include "KitTest.h"
#include "PseudoTerminal.h"

#include "device/Device.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSPathUtilities.h"
#include "foundation/RunLoop.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UITextField.h"
#include "ui/UIViewController.h"
#include "ui/UIWindow.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>

#include <sys/ioctl.h>

namespace {

// A command that holds the main thread until the test lets it go (bounded), as a long request
// or a wait would: what the person types meanwhile is typed ahead.
class Holder {
public:
    void hold()
    {
        std::unique_lock lock(m_mutex);
        m_holding = true;
        m_released = false;
        m_changed.notify_all();
        m_changed.wait_for(lock, kHangGuard, [&] { return m_released; });
        m_holding = false;
    }
    bool waitHolding()
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kHangGuard, [&] { return m_holding; });
    }
    void release()
    {
        {
            std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_holding { false };
    bool m_released { false };
};

Holder& holder()
{
    static Holder shared;
    return shared;
}

struct TerminalTest : KitTest {
    void SetUp() override
    {
        KitTest::SetUp();
        std::filesystem::remove(historyPath());
        window = UIWindow::initWithFrame(CGRectMake(0, 0, 320, 480));
        auto controller = UIViewController::make<UIViewController>();
        auto label = UIView::make<UILabel>(CGRectMake(0, 0, 320, 30));
        label->setText("Hello");
        controller->view()->addSubview(label);
        for (const char* text : { "待发货订单", "Order list" }) {
            auto caption = UIView::make<UILabel>(CGRectMake(0, 120, 320, 30));
            caption->setText(text);
            controller->view()->addSubview(caption);
        }
        name = UIView::make<UITextField>(CGRectMake(0, 40, 200, 30));
        name->setAccessibilityIdentifier("ibName");
        name->setPlaceholder("name");
        controller->view()->addSubview(name);
        password = UIView::make<UITextField>(CGRectMake(0, 80, 200, 30));
        password->setAccessibilityIdentifier("ibInputPassword");
        password->setSecureTextEntry(true);
        controller->view()->addSubview(password);
        window->setRootViewController(controller);
        window->makeKeyAndVisible();
        Device::registerCommand("hold", "hold: waits until the test lets go", Device::WhileAlertOpen::Allowed,
            [](Device&, auto&, auto&) {
                holder().hold();
                return Device::Result {};
            });
        device = Device::make();
    }

    static std::string historyPath() { return NSHomeDirectory() + "/device-history"; }

    // The lines the history file keeps, in the order typed.
    static std::vector<std::string> history()
    {
        std::ifstream file(historyPath());
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) {
            if (line.rfind("_HiStOrY_", 0) == 0)
                continue;
            // The file writes a space as \040.
            for (size_t at = line.find("\\040"); at != std::string::npos; at = line.find("\\040"))
                line.replace(at, 4, " ");
            lines.push_back(line);
        }
        return lines;
    }

    // Runs the device at the terminal while `person` types; `person` returns what went wrong, if
    // anything, and types `quit` at the end whatever happened.
    void atTerminal(const std::function<std::string(Terminal&)>& person)
    {
        std::string failure;
        std::thread typing([&] {
            if (!terminal.waitFor("> "))
                failure = "no prompt";
            else
                failure = person(terminal);
            holder().release();
            terminal.type("\x15quit\r");
        });
        EXPECT_EQ(device->runAtTerminal(terminal.deviceSide(), terminal.deviceSide()), 0);
        typing.join();
        EXPECT_EQ(failure, "") << terminal.seen();
    }

    // Waits until the device has read every key typed so far.
    bool keysTaken()
    {
        const auto deadline = std::chrono::steady_clock::now() + kHangGuard;
        while (std::chrono::steady_clock::now() < deadline) {
            int unread = 0;
            if (::ioctl(terminal.deviceSide(), FIONREAD, &unread) == 0 && unread == 0)
                return true;
            terminal.readFor(10);
        }
        return false;
    }

    Terminal terminal;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UITextField> name;
    std::shared_ptr<UITextField> password;
    std::shared_ptr<Device> device;
};

// "step": keys to type, then what must show after them.
std::string steps(Terminal& terminal, const std::vector<std::pair<std::string, std::string>>& list)
{
    for (auto& [keys, shown] : list) {
        const size_t from = terminal.seen().size();
        terminal.type(keys);
        if (!terminal.waitFor(shown, from))
            return "no '" + shown + "' after typing '" + keys + "'";
    }
    return {};
}

TEST_F(TerminalTest, CtrlCAtThePromptLeavesAnEmptyLine)
{
    atTerminal([&](Terminal& t) {
        for (const char* halfTyped : { "abc", "" }) {
            t.type(halfTyped);
            if (!t.waitFor(std::string("> ") + halfTyped))
                return std::string("no ") + halfTyped;
            const size_t from = t.seen().size();
            ::kill(::getpid(), SIGINT);
            if (!t.waitFor("^C", from) || !t.waitFor("> ", t.seen().find("^C", from)))
                return std::string("no fresh prompt after Ctrl-C");
            auto failure = steps(t, { { "show\r", "[ibName: " } });
            if (!failure.empty())
                return failure;
        }
        return std::string();
    });
    EXPECT_EQ(terminal.seen().find(">  "), std::string::npos) << terminal.seen();
    // The fresh prompt is drawn once, from the start of its line.
    EXPECT_EQ(terminal.seen().find("> > "), std::string::npos) << terminal.seen();
    EXPECT_EQ(terminal.seen().find("unknown command"), std::string::npos) << terminal.seen();
    EXPECT_EQ(history(), (std::vector<std::string> { "show", "quit" }));
}

TEST_F(TerminalTest, KeysTypedWhileACommandRunsShowAtTheNextPrompt)
{
    atTerminal([&](Terminal& t) {
        // A whole line and half of the next, typed at once after `hold`, while it runs.
        t.type("hold\rtype ibName Ann\rtype ibName Le");
        if (!holder().waitHolding())
            return std::string("hold did not start");
        if (!keysTaken())
            return std::string("the keys were not read");
        holder().release();
        auto failure = steps(t, { { "", "> type ibName Le" }, { "e\r", "[ibName: AnnLee]" } });
        return failure;
    });
    EXPECT_EQ(name->text(), "AnnLee");
    EXPECT_EQ(history(), (std::vector<std::string> { "hold", "type ibName Ann", "type ibName Lee", "quit" }));
}


TEST_F(TerminalTest, ALineTypedIntoASecureFieldIsKeptMasked)
{
    atTerminal([&](Terminal& t) { return steps(t, { { "type ibInputPassword demo123\r", "[ibInputPassword: " }, { "type ibName Ann\r", "[ibName: Ann]" } }); });
    EXPECT_EQ(password->text(), "demo123");
    EXPECT_EQ(history(), (std::vector<std::string> { "type ibInputPassword \u2022\u2022\u2022\u2022", "type ibName Ann", "quit" }));
    std::ifstream file(historyPath());
    std::stringstream kept;
    kept << file.rdbuf();
    EXPECT_EQ(kept.str().find("demo123"), std::string::npos) << kept.str();
}

TEST_F(TerminalTest, TheHistoryFileReplacesALinkPlantedThereAndNeverWritesThroughIt)
{
    const std::string target = NSHomeDirectory() + "/someone-elses-file";
    std::ofstream(target) << "kept as it was\n";
    std::filesystem::permissions(target, std::filesystem::perms(0644));
    std::filesystem::create_symlink(target, historyPath());
    atTerminal([&](Terminal& t) { return steps(t, { { "show\r", "[ibName: " } }); });
    std::ifstream file(target);
    std::stringstream left;
    left << file.rdbuf();
    EXPECT_EQ(left.str(), "kept as it was\n");
    EXPECT_EQ(std::filesystem::status(target).permissions(), std::filesystem::perms(0644));
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(historyPath())));
    EXPECT_EQ(std::filesystem::status(historyPath()).permissions(), std::filesystem::perms(0600));
    EXPECT_EQ(history(), (std::vector<std::string> { "show", "quit" }));
    std::filesystem::remove(target);
}

// A FIFO in the history's place: the prompt comes at once (nothing waits for a writer at its
// other end), and the FIFO is still there after the run, not written over.
TEST_F(TerminalTest, AHistoryThatIsAFifoNeitherStopsThePromptNorIsWrittenOver)
{
    ASSERT_TRUE(crafted::plant(crafted::NotAFile::Fifo, historyPath()));
    atTerminal([&](Terminal& t) { return steps(t, { { "show\r", "[ibName: " } }); });
    EXPECT_EQ(std::filesystem::symlink_status(historyPath()).type(), std::filesystem::file_type::fifo);
}

// A full disk at every write of the run: the history file keeps what it held.
TEST_F(TerminalTest, OnAFullDiskTheHistoryFileKeepsWhatItHeld)
{
    std::ofstream(historyPath()) << "_HiStOrY_V2_\nshow\ntype\040ibName\040Ann\n";
    NSFileManager::setWriteFaultForTesting(NSFileManager::WriteFault { 0, ENOSPC });
    atTerminal([&](Terminal& t) { return steps(t, { { "show\r", "[ibName: " } }); });
    NSFileManager::setWriteFaultForTesting(std::nullopt);
    EXPECT_EQ(history(), (std::vector<std::string> { "show", "type ibName Ann" }));
}

const std::string kTypedTooLong = "the line is longer than 1000 bytes, the longest the device takes: it is not run";

// After the refusal, nothing the editor draws moves the cursor above it (its own redraw used to
// wipe it out), up to the next prompt.
std::string refusalStays(const std::string& seen, size_t from)
{
    const size_t message = seen.find(kTypedTooLong, from);
    if (message == std::string::npos)
        return "no refusal";
    const size_t prompt = seen.find("> ", message);
    const std::string after = seen.substr(message, prompt == std::string::npos ? std::string::npos : prompt - message);
    for (const char* up : { "\033[A", "\033M", "\033[1A" }) {
        if (after.find(up) != std::string::npos)
            return "the cursor goes back over the refusal";
    }
    return {};
}

TEST_F(TerminalTest, AnOverlongLineAtTheTerminalIsRefusedAndTheRestOfItDropped)
{
    atTerminal([&](Terminal& t) {
        // Typed while a command runs, and at the prompt.
        for (bool ahead : { true, false }) {
            const size_t from = t.seen().size();
            t.type((ahead ? "hold\r" : "") + std::string("type ibName ") + std::string(1200, 'a') + "b\r");
            if (ahead && !holder().waitHolding())
                return std::string("hold did not start");
            if (ahead && !keysTaken())
                return std::string("the keys were not read");
            holder().release();
            if (!t.waitFor(kTypedTooLong, from))
                return std::string("no refusal");
            if (!keysTaken())
                return std::string("the keys were not read");
            if (auto failure = refusalStays(t.seen(), from); !failure.empty())
                return failure;
        }
        // Nothing of the refused line is typed into the next prompt.
        return steps(t, { { "type ibName Ann\r", "[ibName: Ann]" } });
    });
    EXPECT_EQ(name->text(), "Ann");
    EXPECT_EQ(history(), (std::vector<std::string> { "hold", "type ibName Ann", "quit" }));
    // Keys typed while a command runs are not echoed into its output.
    EXPECT_EQ(terminal.seen().find("hold\r\ntype ibName aaa"), std::string::npos);
}

// The bound counts the line as the editor holds it, however it was typed: keys that move or take
// text away count nothing, a recalled or completed text counts what it puts in.
TEST_F(TerminalTest, TheLineIsMeasuredAsTheEditorHoldsItNotKeyByKey)
{
    const std::string left = "\033[D", right = "\033[C", up = "\033[A";
    std::string moves, wordsTakenBack;
    for (int i = 0; i < 260; ++i)
        moves += left + right;
    for (int i = 0; i < 40; ++i)
        wordsTakenBack += " " + std::string(30, 'x') + "\x17";
    // A line of exactly 1000 bytes.
    const std::string atBound = "type ibName " + std::string(1000 - 12, 'c');
    struct Case {
        std::string name;
        std::string keys;
        std::string shown; // after the keys; the refusal, or what the screen then shows
        std::string text; // the field's text after it ("" when refused)
    };
    const std::vector<Case> cases {
        { "arrows", "type ibName " + moves + "Ann\r", "[ibName: Ann]", "Ann" },
        { "words taken back", "type ibName Bo" + wordsTakenBack + "\r", "[ibName: Bo]", "Bo" },
        { "a line at the bound, edited", atBound.substr(0, 500) + "zz\x7f\x7f" + left + left + right + right + atBound.substr(500) + "\r", "[ibName: ccc", std::string(988, 'c') },
        { "that line recalled and edited", up + "\x7f" + "e\r", "ce]", std::string(987, 'c') + "e" },
        { "a recalled line grown past the bound", up + std::string(200, 'f') + "\r", kTypedTooLong, "" },
        // The refused line was taken away by a kill: another kill at the empty prompt leaves the
        // line after it whole.
        { "a kill after the refusal", "\x15type ibName Ann\r", "[ibName: Ann]", "Ann" },
    };
    atTerminal([&](Terminal& t) {
        for (auto& c : cases) {
            name->setText("");
            const size_t from = t.seen().size();
            t.type(c.keys);
            if (!t.waitFor(c.shown, from))
                return c.name + ": no '" + c.shown + "'";
            if (!keysTaken())
                return c.name + ": the keys were not read";
            if (c.shown != kTypedTooLong && t.seen().find(kTypedTooLong, from) != std::string::npos)
                return c.name + ": refused";
            if (c.shown == kTypedTooLong && !refusalStays(t.seen(), from).empty())
                return c.name + ": " + refusalStays(t.seen(), from);
            if (name->text() != c.text)
                return c.name + ": the field holds " + std::to_string(name->text().size()) + " bytes";
            if (!t.waitFor("> ", t.seen().size() - 2))
                return c.name + ": no prompt";
        }
        return std::string();
    });
}

TEST_F(TerminalTest, ACompletionThatWouldCarryTheLinePastTheBoundIsNotPutIn)
{
    // "tap " and a text and the space after it: 1000 bytes with the one, 1001 with the other.
    const std::string fits = "Fits" + std::string(991, 'y'), over = "Over" + std::string(992, 'y');
    for (const auto& text : { fits, over }) {
        auto label = UIView::make<UILabel>(CGRectMake(0, 160, 320, 30));
        label->setText(text);
        window->rootViewController()->view()->addSubview(label);
    }
    atTerminal([&](Terminal& t) {
        // Refused with the bell (which a terminal without one does not show), the line goes on as
        // typed; a completion that fits is put in; and after a refused one, the next line runs.
        return steps(t, {
            { "tap Ov\t", "tap Ov" },
            // (The editor wraps the line at the terminal's width.)
            { "\x15tap Fi\t", "ts" + std::string(60, 'y') },
            { "\r", "> " },
            { "\x15tap Ov\t\x15type ibName Ann\r", "[ibName: Ann]" },
        });
    });
    EXPECT_EQ(terminal.seen().find("tap Overy"), std::string::npos) << terminal.seen();
    EXPECT_EQ(history(), (std::vector<std::string> { "tap " + fits + " ", "type ibName Ann", "quit" }));
    EXPECT_EQ(terminal.seen().find(kTypedTooLong), std::string::npos) << terminal.seen();
}

TEST_F(TerminalTest, AnOverlongLineFromAScriptEndsItAndFromStandardInputIsSkipped)
{
    const std::string overlong(70 * 1024, 'x');
    const std::string message = "the line is longer than 65536 bytes, the longest the device takes: it is not run";
    for (const std::string& script : { overlong, "show\n" + overlong + "\nshow\n" }) {
        std::istringstream in(script);
        std::ostringstream out, errors;
        EXPECT_EQ(device->runScript(in, out, errors), 2);
        EXPECT_EQ(errors.str(), "line " + std::string(script == overlong ? "1" : "2") + ": " + message + "\n");
    }
    // A script that never ends its line ends at once.
    std::ifstream zeros("/dev/zero");
    std::ostringstream out, errors;
    EXPECT_EQ(device->runScript(zeros, out, errors), 2);
    EXPECT_EQ(errors.str(), "line 1: " + message + "\n");
    // At the keyboard the line is refused and the next one runs.
    std::istringstream typed("type ibName " + overlong + "\ntype ibName Ann\nquit\n");
    std::ostringstream screen;
    EXPECT_EQ(device->runInteractive(typed, screen), 0);
    EXPECT_NE(screen.str().find("! " + message + "\n"), std::string::npos) << screen.str().substr(0, 400);
    EXPECT_EQ(name->text(), "Ann");
}

TEST(TypingState, EachChangeKeepsTheTextWellFormedAndCountsUtf16Units)
{
    struct Case {
        std::string start;
        std::vector<std::string> typed; // "<" deletes backward, "~x" composes x, "." commits
        std::string text;
        size_t units;
    };
    for (const auto& c : std::vector<Case> {
             { "", { "a", "汉", "\xF0\x9F\x98\x80" }, "a汉\xF0\x9F\x98\x80", 4 },
             { "ab\xF0\x9F\x98\x80", { "<" }, "ab", 2 },
             { "\xff" "a", { "b" }, "\xEF\xBF\xBD" "ab", 3 },
             { "\xff", { "<" }, "", 0 },
             { "x", { "~ni", "~你", "<", "<", "<" }, "", 0 },
             { "x", { "~ni", "~你", "." , "<" }, "x", 1 },
             { "x", { "~\xF0\x9F\x98\x80", "<", "y" }, "xy", 2 },
         }) {
        auto field = UIView::make<UITextField>();
        field->setText(c.start);
        for (auto& step : c.typed) {
            if (step == "<")
                field->deleteBackward();
            else if (step == ".")
                field->unmarkText();
            else if (step[0] == '~')
                field->setMarkedText(step.substr(1));
            else
                field->insertText(step);
        }
        EXPECT_EQ(field->text(), c.text) << c.start << " then " << c.typed.size() << " steps";
        EXPECT_TRUE(field->positionFromPosition(UITextPosition { 0 }, static_cast<long>(c.units))) << c.text;
        EXPECT_FALSE(field->positionFromPosition(UITextPosition { 0 }, static_cast<long>(c.units) + 1)) << c.text;
    }
}


TEST_F(TerminalTest, TabCompletesWhatEachCommandTakes)
{
    const std::string folder = NSHomeDirectory() + "/pictures";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/code.png") << "not a picture";
    atTerminal([&](Terminal& t) {
        return steps(t, {
            // A folder completes with '/', and the file inside it after. (The editor draws only
            // what a completion adds.)
            { "scan " + NSHomeDirectory() + "/pict\t", "ures/" },
            { "co\t", "de.png " },
            { "\x15push ac\t", "tive" },
            { "\x15type ibN\t", "ame" },
            { "\x15tap Or\t", "Order list\"" },
            // The list of a tap's targets: columns as wide as the widest shown, a Chinese
            // character taking two.
            { "\x15tap \t", "\"Order list\"\r" },
            { "\x15tap \"Order list\"\r", "> " },
        });
    });
    EXPECT_NE(terminal.seen().find("Hello         待发货订单    \"Order list\""), std::string::npos) << terminal.seen();
    EXPECT_EQ(terminal.seen().find("tap ibName"), std::string::npos) << terminal.seen();
    std::filesystem::remove_all(folder);
}


TEST_F(TerminalTest, CompletionShowsAndPutsInTextWithItsEscapesMadeVisible)
{
    auto controller = window->rootViewController();
    auto row = UIView::make<UILabel>(CGRectMake(0, 200, 320, 30));
    row->setText("\xE4\xBD\x95\xE9\x9D\x99\x1B]52;c;SGVsbG8=\x07\x1B[2J\xE2\x80\xAE\xC2\x9B");
    controller->view()->addSubview(row);
    const std::string shown = "\xE4\xBD\x95\xE9\x9D\x99\\x1B]52;c;SGVsbG8=\\x07\\x1B[2J\\u202E\\u009B";
    atTerminal([&](Terminal& t) {
        return steps(t, {
            { "tap \t\t", shown },
            { "\x15tap \xE4\xBD\x95\t", "\\x07\\x1B[2J\\u202E\\u009B" },
            { "\x15", "> " },
        });
    });
    const std::string& seen = terminal.seen();
    for (const std::string raw : { "\x1B]52", "\x1B[2J", "\xE2\x80\xAE", "\xC2\x9B", "=\x07" })
        EXPECT_EQ(seen.find(raw), std::string::npos) << seen;
}

}
