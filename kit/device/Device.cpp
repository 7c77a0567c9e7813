#include "device/Device.h"

#include "device/ScreenRenderer.h"
#include "device/SystemEvents.h"
#include "device/TerminalSettings.h"
#include "device/WebPageLoader.h"
#include "device/FileDescriptorStream.h"
#include "device/LineReading.h"
#include "device/commands/Commands.h"
#include "foundation/NSBundle.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSPathUtilities.h"
#include "foundation/RunLoop.h"
#include "foundation/TextHelpers.h"
#include "foundation/UIDevice.h"
#include "services/process/KitShutdown.h"
#include "ui/UIAlertView.h"
#include "ui/UIApplication.h"
#include "ui/UIEventDelivery.h"
#include "ui/UITextInput.h"
#include "ui/UIWindow.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include <cctype>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Which of descriptors 0–2 were closed when the process started (bit N for descriptor N).
int s_closedAtStart = 0;

bool closedAtStart(int fd) { return (s_closedAtStart & (1 << fd)) != 0; }

// Why standard output first failed, taken right after the flush that failed (later, the stream
// keeps only that it failed).
int s_outputError = 0;

void noteOutputFailure(const std::ostream& out)
{
    const int error = errno;
    if (!out && !s_outputError)
        s_outputError = error;
}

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

std::shared_ptr<UIWindow> keyWindow() { return UIApplication::sharedApplication()->keyWindow(); }

// All the commands, or the one named.
Device::Result help(const std::vector<std::string>& words)
{
    if (words.size() > 1)
        return DeviceCommands::fail("usage: help [COMMAND]");
    static const std::map<std::string, std::string> own { { "help", "help [COMMAND]" }, { "quit", "quit" } };
    if (words.size() == 1) {
        if (auto it = commands().find(words[0]); it != commands().end())
            return DeviceCommands::ok("  " + it->second.help + "\n");
        if (auto it = own.find(words[0]); it != own.end())
            return DeviceCommands::ok("  " + it->second + "\n");
        return DeviceCommands::fail("unknown command '" + words[0] + "' (try help)");
    }
    std::string text;
    for (auto& [name, entry] : commands())
        text += "  " + entry.help + "\n";
    for (auto& [name, line] : own)
        text += "  " + line + "\n";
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
// person's stderr. The log holds customers' names, phones and addresses: the file is the
// operator's alone (0600 when made), and no link planted where it goes is followed. The file
// named with --log is emptied; the one the device names itself is always a new one.
bool sendLogToFile(const std::string& path, bool named)
{
    constexpr int kWriting = O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC;
    int file = -1;
    std::string chosen = path;
    if (named) {
        file = ::open(path.c_str(), kWriting | O_CREAT | O_TRUNC, 0600);
    } else {
        // A file left by an earlier process of the same number is not taken over.
        const auto dot = path.rfind(".log");
        for (int attempt = 1; attempt <= 100 && file < 0; ++attempt) {
            chosen = attempt == 1 || dot == std::string::npos ? path : path.substr(0, dot) + "-" + std::to_string(attempt) + ".log";
            file = ::open(chosen.c_str(), kWriting | O_CREAT | O_EXCL, 0600);
            if (file < 0 && errno != EEXIST)
                break;
        }
    }
    if (file < 0) {
        const int error = errno;
        std::cerr << "cannot write the log file " << chosen << ": "
                  << (error == ELOOP ? "it is a symbolic link" : error == EEXIST ? "it exists already" : std::strerror(error)) << std::endl;
        return false;
    }
    // A file that can be made but not written (a full disk) would leave the log empty and say
    // nothing: one byte tells before anything starts, and is taken away again.
    if (::write(file, "\n", 1) != 1) {
        const int error = errno;
        ::close(file);
        if (!named)
            ::unlink(chosen.c_str());
        std::cerr << "cannot write the log file " << chosen << ": " << std::strerror(error) << std::endl;
        return false;
    }
    struct stat kind {};
    if (::fstat(file, &kind) == 0 && S_ISREG(kind.st_mode))
        [[maybe_unused]] auto emptied = ::ftruncate(file, 0);
    int person = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (person >= 0)
        personErrors(person);
    ::dup2(file, STDERR_FILENO);
    ::close(file);
    std::cout << "the application's log goes to " << chosen << std::endl;
    noteOutputFailure(std::cout);
    return true;
}

const char* const kNotARegularFileReason = "is not a regular file";

// Why the file cannot be written: a folder is in its place, or the file, or else the folder that
// would hold it, cannot be written; absent when it can.
std::optional<std::string> unwritableFile(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode))
            return "it is a folder";
        return ::access(path.c_str(), W_OK) == 0 ? std::nullopt : std::optional<std::string>(std::strerror(errno));
    }
    if (errno != ENOENT)
        return std::strerror(errno);
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return "no such folder " + folder;
    return ::access(folder.c_str(), W_OK) == 0 ? std::nullopt : std::optional<std::string>("the folder " + folder + " cannot be written");
}

// A version as the platform gives one: numbers joined by dots.
bool isSystemVersion(const std::string& text)
{
    bool digit = false;
    for (char c : text) {
        if (c == '.' && !digit)
            return false;
        digit = c != '.';
        if (digit && !std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return digit;
}

// Why an option cannot be used as given; absent when every one can.
std::optional<std::string> optionProblem(const Device::Options& options)
{
    if (options.script && *options.script == "-") {
        struct stat status {};
        if (closedAtStart(STDIN_FILENO) || ::fstat(STDIN_FILENO, &status) != 0)
            return std::string("cannot read the script from standard input (--script -): it is closed");
        if (S_ISDIR(status.st_mode))
            return std::string("cannot read the script from standard input (--script -): it is a folder");
    }
    if (options.script && *options.script != "-") {
        if (auto problem = DeviceCommands::unreadableFile(*options.script))
            return "cannot read the script " + *options.script + ": " + *problem + (*problem == kNotARegularFileReason ? " (--script - reads standard input)" : "");
    }
    if (options.launchPush) {
        if (auto problem = DeviceCommands::unreadableFile(*options.launchPush))
            return "cannot read the push payload " + *options.launchPush + " (--launch-push): " + *problem;
    }
    if (options.home) {
        struct stat status {};
        if (::stat(options.home->c_str(), &status) == 0 && !S_ISDIR(status.st_mode))
            return "--home " + *options.home + ": it is not a folder";
    }
    if (options.stats) {
        if (auto problem = unwritableFile(*options.stats))
            return "cannot write the figures to " + *options.stats + " (--stats): " + *problem;
    }
    if (options.systemVersion && !isSystemVersion(*options.systemVersion))
        return "--system-version " + *options.systemVersion + ": a version is numbers joined by dots (7.1, 8.0.2)";
    // Last, once every other option is known good: the home folder is made here if need be, so
    // that a place where it cannot be is said now, not by files that go missing later.
    if (options.home) {
        std::error_code error;
        if (!std::filesystem::is_directory(*options.home, error)) {
            std::filesystem::create_directories(*options.home, error);
            if (error)
                return "--home " + *options.home + ": the folder cannot be made: " + error.message();
        }
        if (::access(options.home->c_str(), W_OK | X_OK) != 0)
            return "--home " + *options.home + ": the folder cannot be written";
    }
    return std::nullopt;
}

const char* usage = "usage: qvmerchant [--home DIR] [--resources DIR] [--model NAME] [--system-version V]\n"
                    "                  [--script FILE|-] [--log FILE] [--virtual-clock] [--launch-push FILE]\n"
                    "                  [--stats FILE]\n";

}

namespace DeviceCommands {

std::optional<std::string> unreadableFile(const std::string& path)
{
    // Without blocking: a pipe with no writer would hold the run before its first screen.
    const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        const int error = errno;
        return error == ENOENT ? "no such file" : error == EISDIR ? "it is a folder" : std::string(std::strerror(error));
    }
    struct stat status {};
    const bool known = ::fstat(file, &status) == 0;
    ::close(file);
    if (!known)
        return std::string(std::strerror(errno));
    if (S_ISDIR(status.st_mode))
        return "it is a folder";
    if (!S_ISREG(status.st_mode))
        return kNotARegularFileReason;
    return std::nullopt;
}

std::optional<std::string> readFile(const std::string& path, std::size_t maxLength, std::string& problem)
{
    NSErrorPtr error;
    auto contents = NSFileManager::defaultManager().contentsAtPath(path, maxLength, &error);
    if (!contents)
        problem = error ? error->localizedDescription : "no such file";
    return contents;
}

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

void Device::makeStandardDescriptorsValid()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // open() takes the lowest free number: this one.
        const int placeholder = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (placeholder == fd)
            s_closedAtStart |= 1 << fd;
        else if (placeholder >= 0)
            ::close(placeholder);
    }
}

int Device::withOutputChecked(int status)
{
    static bool said = false;
    std::cout.flush();
    noteOutputFailure(std::cout);
    if (!closedAtStart(STDOUT_FILENO) && std::cout.good() && std::fflush(stdout) == 0 && !std::ferror(stdout))
        return status;
    if (!said) {
        said = true;
        personErrors() << "cannot write to standard output: "
                       << (closedAtStart(STDOUT_FILENO) ? "it is closed" : s_outputError ? std::strerror(s_outputError) : "a write to it failed") << std::endl;
    }
    return 2;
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
    // Before the application launches, an option that names a file it cannot use ends the run.
    if (auto problem = optionProblem(options)) {
        std::cerr << *problem << std::endl;
        return 2;
    }
    // With a script, or at a terminal, the log would land among the screens.
    auto log = options.log;
    if (!log && (options.script || isatty(STDERR_FILENO)))
        log = NSTemporaryDirectory() + "qvmerchant-" + std::to_string(getpid()) + ".log";
    if (log && !sendLogToFile(*log, options.log.has_value()))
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
    // Also as the screen shows it (and completion puts it in): a text's escapes made visible.
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        if ((*it)->visibleText() == target || ScreenRenderer::printable((*it)->visibleText()) == target)
            return *it;
    }
    // A text with spaces may come in quotes, as completion offers it.
    if (target.size() > 2 && target.front() == '"' && target.back() == '"')
        return findView(target.substr(1, target.size() - 2));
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
    std::string line = trimmedWhitespace(rawLine);
    if (line.empty() || line[0] == '#')
        return DeviceCommands::ok();
    auto space = line.find(' ');
    std::string name = line.substr(0, space);
    std::string rest = space == std::string::npos ? std::string {} : trimmedWhitespace(line.substr(space + 1));
    if (name == "quit") {
        if (!rest.empty())
            return DeviceCommands::fail("usage: quit (it takes no words)");
        m_quit = true;
        return DeviceCommands::ok();
    }
    if (name == "help")
        return help(splitWords(rest));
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
    endInterruption();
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
            errors << "line " << number << ": " << ScreenRenderer::printable(trimmedWhitespace(line)) << ": " << ScreenRenderer::printable(result.message)
                   << std::endl;
            return 1;
        }
        if (!result.message.empty())
            out << ScreenRenderer::printable(result.message) << std::flush;
        // Verdicts nobody can read: the script stops here (the run says why).
        if (!out) {
            noteOutputFailure(out);
            return 2;
        }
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
        std::string problem;
        auto script = DeviceCommands::readFile(*m_options.script, NSFileManager::kDefaultFileReadLimit, problem);
        if (!script) {
            personErrors() << "cannot read the script " << *m_options.script << ": " << problem << std::endl;
            return 2;
        }
        std::istringstream file(std::move(*script));
        return runScript(file, std::cout, personErrors());
    }();
    // The run is over, however it ended: the kit's threads end before what they use is gone.
    KitShutdown::stopThreads();
    if (m_options.stats && !writeStats(*m_options.stats) && status == 0)
        return 2;
    if (const int signal = TerminalSettings::endingSignal()) {
        // The run has ended its normal way; the process ends by the signal that asked for it.
        TerminalSettings::endBySignalAtExit(signal);
        return 128 + signal;
    }
    return withOutputChecked(status);
}

bool Device::writeStats(const std::string& path) const
{
    // The work the application's own main-queue tasks did (replies, timers, posts); the device's
    // drawing and command parsing are not part of it.
    const auto stats = RunLoop::main().stats();
    std::ofstream out(path);
    out << "tasks " << stats.taskCount << "\nlongest_task_ms " << stats.longestTaskSeconds * 1000.0 << "\n";
    // The process's own resident high-water mark: what a parent learns of a child it waited for
    // also counts the parent's pages the child started with.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            out << "peak_rss_kb " << std::strtol(line.c_str() + 6, nullptr, 10) << "\n";
    out.flush();
    if (!out)
        personErrors() << "cannot write the figures to " << path << std::endl;
    return static_cast<bool>(out);
}
