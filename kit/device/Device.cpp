#include "device/Device.h"

#include "device/ScreenRenderer.h"
#include "device/SystemEvents.h"
#include "device/WebPageLoader.h"
#include "foundation/NSBundle.h"
#include "foundation/NSPathUtilities.h"
#include "foundation/RunLoop.h"
#include "foundation/UIDevice.h"
#include "ui/UIAlertView.h"
#include "ui/UIApplication.h"
#include "ui/UIEventDelivery.h"
#include "ui/UINavigationController.h"
#include "ui/UINavigationItem.h"
#include "ui/UITextField.h"
#include "ui/UITextInputMode.h"
#include "ui/UITextView.h"
#include "ui/UIWindow.h"

#include <atomic>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

namespace {

struct CommandEntry {
    std::string help;
    Device::Command command;
};

std::map<std::string, CommandEntry>& commands()
{
    static std::map<std::string, CommandEntry> table;
    return table;
}

Device::Result ok(std::string message = {}) { return { true, std::move(message) }; }
Device::Result fail(std::string message) { return { false, std::move(message) }; }

std::vector<std::string> splitWords(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

std::string trim(const std::string& text)
{
    auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// UTF-8 characters, so typing sends one editing change per character as a keyboard would.
std::vector<std::string> characters(const std::string& text)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        out.push_back(text.substr(i, length));
        i += length;
    }
    return out;
}

std::optional<double> parseSeconds(const std::string& text)
{
    try {
        size_t used = 0;
        double value = std::stod(text, &used);
        if (used == text.size() && value >= 0)
            return value;
    } catch (...) {
    }
    return std::nullopt;
}

std::shared_ptr<UIWindow> keyWindow() { return UIApplication::sharedApplication()->keyWindow(); }

// The target is the first word; the rest of the line after it is the text.
std::pair<std::string, std::string> targetAndText(const std::string& rest)
{
    auto space = rest.find(' ');
    if (space == std::string::npos)
        return { rest, {} };
    return { rest.substr(0, space), rest.substr(space + 1) };
}

Device::Result withTextInput(Device& device, const std::string& target, const std::function<void(UITextField*, UITextView*)>& act)
{
    auto view = device.findView(target);
    if (!view)
        return fail("no visible field '" + target + "'");
    auto field = dynamic_cast<UITextField*>(view.get());
    auto textView = dynamic_cast<UITextView*>(view.get());
    if (!field && !textView)
        return fail("'" + target + "' is not a text field");
    if (auto blocker = viewBlockingTap(view))
        return fail("'" + target + "' cannot be reached: covered or disabled");
    view->becomeFirstResponder();
    act(field, textView);
    return ok();
}

void insert(UITextField* field, UITextView* textView, const std::string& text)
{
    if (field)
        field->insertText(text);
    else
        textView->insertText(text);
}

void finishTransitions()
{
    // Animated transitions end on a run-loop timer; a person sees them end before the next step.
    RunLoop::main().advance(0.4);
}

void registerBuiltins()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    auto add = [](const std::string& name, const std::string& help, Device::Command command) {
        commands().emplace(name, CommandEntry { help, std::move(command) });
    };
    add("show", "show the screen", [](Device& d, auto&, auto&) { return ok(d.render()); });
    add("tap", "tap <outlet | #tag | shown text>", [](Device& d, auto&, const std::string& rest) {
        auto view = d.findView(rest);
        if (!view)
            return fail("nothing visible matches '" + rest + "'");
        if (auto blocker = viewBlockingTap(view))
            return fail("'" + rest + "' cannot be tapped: covered or disabled");
        if (!deliverTap(view))
            return fail("'" + rest + "' does not respond to a tap");
        return ok();
    });
    add("type", "type <field> <text>: types the text one character at a time", [](Device& d, auto&, const std::string& rest) {
        auto [target, text] = targetAndText(rest);
        return withTextInput(d, target, [&](UITextField* f, UITextView* t) {
            for (auto& c : characters(text))
                insert(f, t, c);
        });
    });
    add("paste", "paste <field> <text>: inserts the text in one change", [](Device& d, auto&, const std::string& rest) {
        auto [target, text] = targetAndText(rest);
        return withTextInput(d, target, [&](UITextField* f, UITextView* t) { insert(f, t, text); });
    });
    add("clear", "clear <field>: deletes the field's text", [](Device& d, auto&, const std::string& rest) {
        return withTextInput(d, rest, [&](UITextField* f, UITextView* t) {
            for (int guard = 0; guard < 100000 && !(f ? f->text() : t->text()).empty(); ++guard) {
                if (f)
                    f->deleteBackward();
                else
                    t->deleteBackward();
            }
        });
    });
    add("compose", "compose <field> <text>: marked text of an input method", [](Device& d, auto&, const std::string& rest) {
        auto [target, text] = targetAndText(rest);
        return withTextInput(d, target, [&](UITextField* f, UITextView*) {
            if (f)
                f->setMarkedText(text);
        });
    });
    add("commit", "commit <field>: ends the composition", [](Device& d, auto&, const std::string& rest) {
        return withTextInput(d, rest, [&](UITextField* f, UITextView*) {
            if (f)
                f->unmarkText();
        });
    });
    add("keyboard", "keyboard <language>: the input mode's primary language (zh-Hans, en-US)", [](Device&, auto& words, auto&) {
        if (words.size() != 1)
            return fail("usage: keyboard <language>");
        UITextInputMode::currentInputMode()->setPrimaryLanguage(words[0]);
        return ok();
    });
    add("alert", "alert <button index | button title>", [](Device&, auto&, const std::string& rest) {
        auto alerts = UIAlertView::shownAlerts();
        if (alerts.empty())
            return fail("no alert is shown");
        auto alert = alerts.back();
        long index = -1;
        for (long i = 0; i < alert->numberOfButtons(); ++i) {
            if (alert->buttonTitleAtIndex(i) == rest || std::to_string(i) == rest)
                index = i;
        }
        if (index < 0)
            return fail("the alert has no button '" + rest + "'");
        alert->tapButtonAtIndex(index);
        return ok();
    });
    add("back", "back: the navigation bar's back button", [](Device&, auto&, auto&) {
        auto window = keyWindow();
        auto navigation = window ? std::dynamic_pointer_cast<UINavigationController>(window->rootViewController()) : nullptr;
        if (!navigation || navigation->viewControllers().size() < 2)
            return fail("there is no screen to go back to");
        auto top = navigation->topViewController();
        if (navigation->isNavigationBarHidden() || top->navigationItem()->hidesBackButton())
            return fail("the back button is not shown");
        navigation->popViewControllerAnimated(true);
        finishTransitions();
        return ok();
    });
    add("wait", "wait <seconds>", [](Device&, auto& words, auto&) {
        auto seconds = words.size() == 1 ? parseSeconds(words[0]) : std::nullopt;
        if (!seconds)
            return fail("usage: wait <seconds>");
        RunLoop::main().advance(*seconds);
        return ok();
    });
    add("waitfor", "waitfor <text>: waits (at most 10 s) until the screen shows the text", [](Device& d, auto&, const std::string& rest) {
        if (rest.empty())
            return fail("usage: waitfor <text>");
        if (!RunLoop::main().waitUntil([&] { return d.render().find(rest) != std::string::npos; }, 10.0))
            return fail("the screen did not show '" + rest + "' within 10 s");
        return ok();
    });
    add("expect", "expect <text>: fails unless the screen shows the text", [](Device& d, auto&, const std::string& rest) {
        if (d.render().find(rest) == std::string::npos)
            return fail("the screen does not show '" + rest + "'");
        return ok();
    });
    add("absent", "absent <text>: fails if the screen shows the text", [](Device& d, auto&, const std::string& rest) {
        if (d.render().find(rest) != std::string::npos)
            return fail("the screen shows '" + rest + "'");
        return ok();
    });
    add("state", "state <active | inactive | background>", [](Device&, auto& words, auto&) {
        static const std::map<std::string, UIApplicationState> states {
            { "active", UIApplicationStateActive },
            { "inactive", UIApplicationStateInactive },
            { "background", UIApplicationStateBackground },
        };
        auto it = words.size() == 1 ? states.find(words[0]) : states.end();
        if (it == states.end())
            return fail("usage: state <active | inactive | background>");
        UIApplication::sharedApplication()->setApplicationState(it->second);
        return ok();
    });
    add("help", "help: lists the commands", [](Device&, auto&, auto&) {
        std::string text;
        for (auto& [name, entry] : commands())
            text += "  " + entry.help + "\n";
        text += "  quit\n";
        return ok(text);
    });
}

const char* usage = "usage: qvmerchant [--home DIR] [--resources DIR] [--model NAME] [--system-version V]\n"
                    "                  [--script FILE|-] [--virtual-clock] [--launch-push FILE]\n";

}

void Device::registerCommand(const std::string& name, const std::string& help, Command command)
{
    registerBuiltins();
    commands()[name] = CommandEntry { help, std::move(command) };
}

std::optional<int> Device::prepare(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 < argc)
                return std::string(argv[++i]);
            return std::nullopt;
        };
        std::optional<std::string>* slot = arg == "--home" ? &options.home
            : arg == "--resources"                        ? &options.resources
            : arg == "--model"                            ? &options.model
            : arg == "--system-version"                   ? &options.systemVersion
            : arg == "--script"                           ? &options.script
            : arg == "--launch-push"                      ? &options.launchPush
                                                          : nullptr;
        if (slot) {
            *slot = value();
            if (!*slot) {
                std::cerr << arg << " needs a value\n" << usage;
                return 2;
            }
        } else if (arg == "--virtual-clock") {
            options.virtualClock = true;
        } else if (arg == "--help" || arg == "-h") {
            std::cout << usage;
            return 0;
        } else {
            std::cerr << "unknown option " << arg << "\n" << usage;
            return 2;
        }
    }
    apply(options);
    return std::nullopt;
}

void Device::apply(const Options& options)
{
    m_options = options;
    if (options.home)
        NSSetHomeDirectory(*options.home);
    if (options.resources)
        NSBundle::mainBundle().setResourcePath(*options.resources);
    if (options.model)
        UIDevice::currentDevice().setModel(*options.model);
    if (options.systemVersion)
        UIDevice::currentDevice().setSystemVersion(*options.systemVersion);
    RunLoop::main().adoptCurrentThread();
    RunLoop::main().setVirtualClock(options.virtualClock);
    WebPageLoader::install();
}

std::shared_ptr<UIView> Device::findView(const std::string& target) const
{
    if (target.empty())
        return nullptr;
    auto views = ScreenRenderer::visibleViews(keyWindow());
    for (auto& view : views) {
        if (view->accessibilityIdentifier() == target)
            return view;
    }
    if (target.size() > 1 && target[0] == '#') {
        try {
            long tag = std::stol(target.substr(1));
            for (auto& view : views) {
                if (view->tag() == tag)
                    return view;
            }
        } catch (...) {
        }
    }
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        if ((*it)->visibleText() == target)
            return *it;
    }
    return nullptr;
}

std::string Device::render() const { return ScreenRenderer::render(keyWindow()); }

Device::Result Device::execute(const std::string& rawLine)
{
    registerBuiltins();
    std::string line = trim(rawLine);
    if (line.empty() || line[0] == '#')
        return ok();
    auto space = line.find(' ');
    std::string name = line.substr(0, space);
    std::string rest = space == std::string::npos ? std::string {} : trim(line.substr(space + 1));
    if (name == "quit") {
        m_quit = true;
        return ok();
    }
    auto it = commands().find(name);
    if (it == commands().end())
        return fail("unknown command '" + name + "' (try help)");
    RunLoop::main().runPending();
    Result result = it->second.command(*this, splitWords(rest), rest);
    RunLoop::main().runPending();
    return result;
}

int Device::runScript(std::istream& in, std::ostream& out, std::ostream& errors)
{
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        Result result = execute(line);
        if (!result.ok) {
            errors << "line " << number << ": " << trim(line) << ": " << result.message << std::endl;
            return 1;
        }
        if (!result.message.empty())
            out << result.message << std::flush;
        if (m_quit)
            break;
    }
    return 0;
}

int Device::run()
{
    SystemEvents::installExitReport(std::cout);
    if (!m_options.script)
        return runInteractive();
    if (*m_options.script == "-")
        return runScript(std::cin, std::cout, std::cerr);
    std::ifstream file(*m_options.script);
    if (!file) {
        std::cerr << "cannot read the script " << *m_options.script << std::endl;
        return 2;
    }
    return runScript(file, std::cout, std::cerr);
}

int Device::runInteractive()
{
    auto& loop = RunLoop::main();
    // Lines are read on their own thread so that replies, timers and toasts go on meanwhile.
    auto self = shared_from_this();
    std::cout << render() << "> " << std::flush;
    std::thread reader([self, &loop] {
        for (std::string line; std::getline(std::cin, line);) {
            std::atomic<bool> handled { false };
            loop.post([self, line, &loop, &handled] {
                Result result = self->execute(line);
                if (!result.message.empty())
                    std::cout << result.message;
                if (!result.ok)
                    std::cout << "! " << result.message << "\n";
                if (self->quitRequested()) {
                    loop.stop();
                } else {
                    if (trim(line) != "show" && trim(line) != "help")
                        std::cout << self->render();
                    std::cout << "> " << std::flush;
                }
                handled = true;
                handled.notify_one();
            });
            handled.wait(false);
            if (self->quitRequested())
                return;
        }
        loop.post([&loop] { loop.stop(); });
    });
    loop.run();
    reader.join();
    return 0;
}
