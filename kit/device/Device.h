#pragma once
// The terminal front end of a running application: it renders the current screen as text and
// takes commands, typed by a person or read from a script (one a line), and tests drive it the
// same way through execute(). It is the application host that UIApplicationMain hands control to.
//
// At the keyboard the screen is drawn again whenever it changes, after a command or on its own
// (a reply, a toast, a timer, an alert). While an alert is open, only commands that read the
// screen, let time pass or answer the alert are taken.

#include "ui/UIApplicationHost.h"

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class UIView;

class Device : public UIApplicationHost, public std::enable_shared_from_this<Device> {
public:
    struct Options {
        std::optional<std::string> home;
        std::optional<std::string> resources;
        std::optional<std::string> model;
        std::optional<std::string> systemVersion;
        std::optional<std::string> script; // a file, or "-" for standard input without prompts
        std::optional<std::string> launchPush; // a push payload file: the notification that starts the application
        std::optional<std::string> log;    // the file the application's log goes to
        std::optional<std::string> stats;  // where the main queue's figures go at the end (benchmarks)
        bool virtualClock { false };
    };

    struct Result {
        bool ok { true };
        std::string message; // what to show: the screen, or why the command failed
    };

    // A command: its words after the name, the raw rest of the line after the name.
    using Command = std::function<Result(Device&, const std::vector<std::string>& words, const std::string& rest)>;

    // Whether a command may run while an alert is open: one that touches the screen behind it
    // (a tap, typing, the back button) is refused; one that answers the alert, only reads the
    // screen, lets time pass or acts on the device itself is allowed.
    enum class WhileAlertOpen { Refused, Allowed };

    static std::shared_ptr<Device> make() { return std::shared_ptr<Device>(new Device); }

    // UIApplicationHost
    std::optional<int> prepare(int argc, char** argv) override;
    // With --launch-push, the notification that started the application (commands/PushCommands.cpp).
    std::optional<nlohmann::json> launchOptions() const override;
    int run() override;

    // Applies the options to the kit (home folder, resources, device facts, clock) and installs
    // the device's hooks.
    void apply(const Options& options);
    const Options& options() const { return m_options; }

    // Runs one command line; blank lines and lines starting with '#' do nothing.
    Result execute(const std::string& line);
    // Runs a script; on the first failing line writes "line N: <line>: <reason>" to `errors` and
    // returns 1; a line longer than 64 KiB ends it with status 2; returns 0 when every command
    // applied (or `quit` came first).
    int runScript(std::istream& in, std::ostream& out, std::ostream& errors);
    // The person at the keyboard: draws the screen, takes lines from `in` while the run loop goes
    // on, draws the screen again whenever it changed, and ends at `quit`, or at the end of the
    // input once pending work has settled.
    int runInteractive(std::istream& in, std::ostream& out);
    // The same at a terminal, with a line editor: history (kept in the application's home),
    // completion, and the half-typed line drawn again below a screen drawn meanwhile. Ctrl-C ends
    // a running wait, or clears the half-typed line.
    int runAtTerminal(int inputFd, int outputFd);

    // Opens /dev/null on each of descriptors 0–2 that is closed, so that no file the process
    // opens later takes a standard stream's number (the log taking stderr's, to be closed under
    // it). First thing in the process; which ones were closed is remembered (`--script -` with
    // standard input closed is refused, a closed standard output is an output failure).
    static void makeStandardDescriptorsValid();
    // The status to end with: 2, said once on the person's stderr, when standard output could
    // not be written (a full disk, a closed pipe that does not end the process, closed).
    static int withOutputChecked(int status);

    // Ends the wait that is running (Ctrl-C; a `quit` typed meanwhile does it too). Any thread,
    // and a signal handler. It lasts until the command that runs ends, so a later wait runs whole.
    static void interrupt();
    // Whether a running wait should end now.
    static bool interruptRequested();

    // Every command's name, for help and completion.
    static std::vector<std::string> commandNames();

    // The current screen as text.
    std::string render() const;

    // Later features add their own commands (pull, rows, push payloads, barcode images ...).
    // Registered without a rule, a command is refused while an alert is open.
    static void registerCommand(const std::string& name, const std::string& help, Command command);
    static void registerCommand(const std::string& name, const std::string& help, WhileAlertOpen rule, Command command);

    // A visible view of the key window matching `target`: an outlet name, "#<tag>", or the text the
    // view shows (the front-most match).
    std::shared_ptr<UIView> findView(const std::string& target) const;

    bool quitRequested() const { return m_quit; }

protected:
    Device() = default;

private:
    static void endInterruption();
    bool writeStats(const std::string& path) const;
    // What completes the word being typed: command names first, then what the screen shows;
    // absent where a file name is wanted.
    std::optional<std::vector<std::string>> completionsFor(bool first, const std::string& line) const;

    Options m_options;
    bool m_quit { false };
};
