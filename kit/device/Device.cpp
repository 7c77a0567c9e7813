#include "device/Device.h"

#include "device/ScreenRenderer.h"
#include "device/SystemEvents.h"
#include "device/WebPageLoader.h"
#include "device/FileDescriptorStream.h"
#include "device/LineReading.h"
#include "device/commands/Commands.h"
#include "foundation/NSBundle.h"
#include "foundation/NSPathUtilities.h"
#include "foundation/RunLoop.h"
#include "foundation/UIDevice.h"
#include "ui/UIAlertView.h"
#include "ui/UIApplication.h"
#include "ui/UIEventDelivery.h"
#include "ui/UITextInput.h"
#include "ui/UIWindow.h"

#include <cmath>
#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace {

struct CommandEntry {
    std::string help;
    Device::WhileAlertOpen whileAlertOpen { Device::WhileAlertOpen::Refused };
    Device::Command command;
};

std::map<std::string, CommandEntry>& commands()
{
    static std::map<std::string, CommandEntry> table;
    return table;
}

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

std::shared_ptr<UIWindow> keyWindow() { return UIApplication::sharedApplication()->keyWindow(); }

Device::Result help()
{
    std::string text;
    for (auto& [name, entry] : commands())
        text += "  " + entry.help + "\n";
    text += "  help\n  quit\n";
    return DeviceCommands::ok(text);
}

void registerBuiltins()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    DeviceCommands::registerScreenCommands();
    DeviceCommands::registerTouchCommands();
    DeviceCommands::registerTextCommands();
    DeviceCommands::registerDeviceCommands();
    DeviceCommands::registerClockCommands();
}

// Why a command that touches the screen is refused: the alert in front, and how to answer it.
std::optional<std::string> refusalBehindAlert()
{
    auto alerts = UIAlertView::shownAlerts();
    if (alerts.empty())
        return std::nullopt;
    auto& alert = alerts.back();
    std::string buttons;
    for (long i = 0; i < alert->numberOfButtons(); ++i)
        buttons += (i ? ", " : "") + alert->buttonTitleAtIndex(i).value_or(std::to_string(i));
    return "an alert is open (" + alert->title().value_or("") + "): answer it first with alert <" + buttons + ">";
}

// The person's own stderr, kept apart once the process's stderr carries the log.
std::ostream& personErrors(std::optional<int> fd = std::nullopt)
{
    static std::unique_ptr<FileDescriptorBuffer> buffer;
    static std::ostream stream(std::cerr.rdbuf());
    if (fd) {
        buffer = std::make_unique<FileDescriptorBuffer>(*fd);
        stream.rdbuf(buffer.get());
    }
    return stream;
}

// The log never runs between the screens: the process's stderr (the console logger, NSLog, and
// anything else written there) goes to a file of its own; the device's messages keep the
// person's stderr.
bool sendLogToFile(const std::string& path)
{
    int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (file < 0) {
        std::cerr << "cannot write the log file " << path << std::endl;
        return false;
    }
    int person = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (person >= 0)
        personErrors(person);
    ::dup2(file, STDERR_FILENO);
    ::close(file);
    std::cout << "the application's log goes to " << path << std::endl;
    return true;
}

const char* usage = "usage: qvmerchant [--home DIR] [--resources DIR] [--model NAME] [--system-version V]\n"
                    "                  [--script FILE|-] [--log FILE] [--virtual-clock] [--launch-push FILE]\n"
                    "                  [--stats FILE]\n";

}

namespace DeviceCommands {

std::pair<std::string, std::string> targetAndText(const std::string& rest)
{
    auto space = rest.find(' ');
    if (space == std::string::npos)
        return { rest, {} };
    return { rest.substr(0, space), rest.substr(space + 1) };
}

std::optional<std::string> tapRefusal(const std::shared_ptr<UIView>& view)
{
    auto blocker = viewBlockingTap(view);
    if (!blocker)
        return std::nullopt;
    auto name = [](const UIView& v) {
        if (!v.accessibilityIdentifier().empty())
            return v.accessibilityIdentifier();
        std::string text = v.visibleText();
        return text.empty() ? v.className() : v.className() + " '" + text.substr(0, 40) + "'";
    };
    if (blocker == view)
        return "hidden";
    bool ancestor = false;
    for (auto v = view->superview(); v; v = v->superview())
        ancestor = ancestor || v == blocker;
    return ancestor ? "inside hidden or disabled " + name(*blocker) : "covered by " + name(*blocker);
}

std::optional<double> parseSeconds(const std::string& text)
{
    try {
        size_t used = 0;
        double value = std::stod(text, &used);
        if (used == text.size() && std::isfinite(value) && value >= 0)
            return value;
    } catch (...) {
    }
    return std::nullopt;
}

}

void Device::registerCommand(const std::string& name, const std::string& help, Command command)
{
    registerCommand(name, help, WhileAlertOpen::Refused, std::move(command));
}

void Device::registerCommand(const std::string& name, const std::string& help, WhileAlertOpen rule, Command command)
{
    registerBuiltins();
    commands()[name] = CommandEntry { help, rule, std::move(command) };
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
            : arg == "--log"                              ? &options.log
            : arg == "--stats"                            ? &options.stats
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
    // Before the application launches: a script that cannot be read ends the run here.
    if (options.script && *options.script != "-" && !std::ifstream(*options.script)) {
        std::cerr << "cannot read the script " << *options.script << std::endl;
        return 2;
    }
    // With a script, or at a terminal, the log would land among the screens.
    auto log = options.log;
    if (!log && (options.script || isatty(STDERR_FILENO)))
        log = NSTemporaryDirectory() + "qvmerchant-" + std::to_string(getpid()) + ".log";
    if (log && !sendLogToFile(*log))
        return 2;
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
    // Completion offers a text with spaces in quotes.
    if (target.size() > 2 && target.front() == '"' && target.back() == '"')
        return findView(target.substr(1, target.size() - 2));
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

std::vector<std::string> Device::commandNames()
{
    registerBuiltins();
    std::vector<std::string> names { "help", "quit" };
    for (auto& [name, entry] : commands())
        names.push_back(name);
    return names;
}

std::optional<std::vector<std::string>> Device::completionsFor(bool first, const std::string& line) const
{
    if (first)
        return commandNames();
    auto words = splitWords(line);
    const std::string command = words.empty() ? "" : words[0];
    // The word after the command: push's state, then a file; scan's file.
    if (command == "push" && words.size() == 1)
        return std::vector<std::string> { "active", "inactive", "background" };
    if ((command == "push" && words.size() == 2) || (command == "scan" && words.size() == 1))
        return std::nullopt;
    // Typing reaches text fields, a tap controls and texts; what the screen shows, a text with
    // spaces in quotes.
    static const std::vector<std::string> typing { "type", "paste", "compose", "clear", "commit" };
    const bool types = std::find(typing.begin(), typing.end(), command) != typing.end();
    if (types && words.size() > 1)
        return std::vector<std::string> {};
    std::vector<std::string> targets;
    for (auto& view : ScreenRenderer::visibleViews(keyWindow())) {
        const bool field = dynamic_cast<const UITextInput*>(view.get()) != nullptr;
        if ((types && !field) || (command == "tap" && field))
            continue;
        std::vector<std::string> names { view->accessibilityIdentifier() };
        if (!types)
            names.push_back(view->visibleText());
        for (std::string word : names) {
            if (word.empty() || word.find('\n') != std::string::npos)
                continue;
            if (word.find_first_of(" \t") != std::string::npos)
                word = "\"" + word + "\"";
            if (std::find(targets.begin(), targets.end(), word) == targets.end())
                targets.push_back(word);
        }
    }
    return targets;
}

std::string Device::render() const { return ScreenRenderer::render(keyWindow()); }

Device::Result Device::execute(const std::string& rawLine)
{
    registerBuiltins();
    std::string line = trim(rawLine);
    if (line.empty() || line[0] == '#')
        return DeviceCommands::ok();
    auto space = line.find(' ');
    std::string name = line.substr(0, space);
    std::string rest = space == std::string::npos ? std::string {} : trim(line.substr(space + 1));
    if (name == "quit") {
        m_quit = true;
        return DeviceCommands::ok();
    }
    if (name == "help")
        return help();
    auto it = commands().find(name);
    if (it == commands().end())
        return DeviceCommands::fail("unknown command '" + name + "' (try help)");
    RunLoop::main().runPending();
    if (it->second.whileAlertOpen == WhileAlertOpen::Refused) {
        if (auto refusal = refusalBehindAlert())
            return DeviceCommands::fail(*refusal);
    }
    Result result = it->second.command(*this, splitWords(rest), rest);
    RunLoop::main().runPending();
    return result;
}

int Device::runScript(std::istream& in, std::ostream& out, std::ostream& errors)
{
    int number = 0;
    for (std::string line;;) {
        const auto outcome = LineReading::readLine(in, line);
        if (outcome == LineReading::Outcome::End)
            break;
        ++number;
        if (outcome == LineReading::Outcome::TooLong) {
            errors << "line " << number << ": " << LineReading::tooLongMessage() << std::endl;
            return 2;
        }
        Result result = execute(line);
        if (!result.ok) {
            // Where it failed: the screen as it was, then the line and why.
            out << "── the screen when line " << number << " failed ──\n" << ScreenRenderer::printable(render()) << std::flush;
            errors << "line " << number << ": " << ScreenRenderer::printable(trim(line)) << ": " << ScreenRenderer::printable(result.message)
                   << std::endl;
            return 1;
        }
        if (!result.message.empty())
            out << ScreenRenderer::printable(result.message) << std::flush;
        if (m_quit)
            break;
    }
    return 0;
}

int Device::run()
{
    SystemEvents::installExitReport(std::cout);
    const int status = [this] {
        // A person at a terminal gets a line editor; anything else (a pipe, a test, no input at
        // all) is read line by line.
        if (!m_options.script && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
            std::cout << std::flush;
            return runAtTerminal(STDIN_FILENO, STDOUT_FILENO);
        }
        if (!m_options.script)
            return runInteractive(std::cin, std::cout);
        if (*m_options.script == "-")
            return runScript(std::cin, std::cout, personErrors());
        std::ifstream file(*m_options.script);
        if (!file) {
            personErrors() << "cannot read the script " << *m_options.script << std::endl;
            return 2;
        }
        return runScript(file, std::cout, personErrors());
    }();
    if (m_options.stats)
        writeStats(*m_options.stats);
    return status;
}

void Device::writeStats(const std::string& path) const
{
    // The work the application's own main-queue tasks did (replies, timers, posts); the device's
    // drawing and command parsing are not part of it.
    const auto stats = RunLoop::main().stats();
    std::ofstream out(path);
    out << "tasks " << stats.taskCount << "\nlongest_task_ms " << stats.longestTaskSeconds * 1000.0 << "\n";
    if (!out)
        personErrors() << "cannot write the figures to " << path << std::endl;
}
