#include "device/Device.h"

#include "device/FileDescriptorStream.h"
#include "device/LineEditor.h"
#include "device/LineReading.h"
#include "device/ScreenRenderer.h"
#include "device/Settling.h"
#include "device/TerminalSettings.h"
#include "foundation/NSPathUtilities.h"
#include "foundation/RunLoop.h"
#include "foundation/TextHelpers.h"
#include "ui/UIApplication.h"
#include "ui/UITextField.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <future>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

#include <poll.h>
#include <unistd.h>

namespace {

using SteadyClock = std::chrono::steady_clock;

// Shared with the Ctrl-C handler, so plain atomics only.
std::atomic<bool> s_commandRunning { false };
std::atomic<bool> s_interrupted { false };
std::atomic<bool> s_quitTyped { false };
std::atomic<bool> s_atTerminal { false };
std::atomic<int> s_wakeFd { -1 };

// How long a screen that is still moving (an animation's steps) may go undrawn: a person sees
// it once it has come to rest, or at least this often.
constexpr auto kLongestUndrawn = std::chrono::milliseconds(1000);
// Timers this close are the steps of something moving.
constexpr double kAnimationStep = 0.1;

void onInterruptSignal(int)
{
    int wake = s_wakeFd.load();
    if (s_commandRunning.load()) {
        s_interrupted.store(true);
        // At a terminal it also takes away the keys typed ahead of the command.
        if (s_atTerminal.load() && wake >= 0) {
            char key = 'c';
            [[maybe_unused]] auto written = ::write(wake, &key, 1);
        }
        return;
    }
    if (s_atTerminal.load() && wake >= 0) {
        char key = 'c';
        [[maybe_unused]] auto written = ::write(wake, &key, 1);
        return;
    }
    // Between commands with no prompt of our own, Ctrl-C ends the run as it always did.
    std::signal(SIGINT, SIG_DFL);
    std::raise(SIGINT);
}

class InterruptHandler {
public:
    InterruptHandler()
    {
        struct sigaction action {};
        action.sa_handler = onInterruptSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &m_previous);
    }
    ~InterruptHandler() { sigaction(SIGINT, &m_previous, nullptr); }

private:
    struct sigaction m_previous {};
};

bool isQuit(const std::string& line)
{
    return trimmedWhitespace(line) == "quit";
}

// Where the prompt stands while output is written: a plain prompt is ended by a line break, the
// line editor's is cleared and drawn again below with what was typed.
class Prompt {
public:
    virtual ~Prompt() = default;
    virtual void beforeOutput() = 0;
    virtual void afterOutput() = 0;
    // A typed line has ended the prompt.
    virtual void lineTaken() = 0;
};

class PlainPrompt : public Prompt {
public:
    explicit PlainPrompt(std::ostream& out)
        : m_out(out)
    {
    }
    void beforeOutput() override
    {
        if (m_open)
            m_out << "\n";
        m_open = false;
    }
    void afterOutput() override
    {
        m_out << "> " << std::flush;
        m_open = true;
    }
    void lineTaken() override { m_open = false; }

private:
    std::ostream& m_out;
    bool m_open { false };
};

class EditingPrompt : public Prompt {
public:
    explicit EditingPrompt(std::ostream& out)
        : m_out(out)
    {
    }
    // Inside the editor's own line callback the editor draws its prompt once the callback is over.
    void beforeOutput() override
    {
        if (!m_insideLine)
            LineEditor::hide();
    }
    void afterOutput() override
    {
        m_out << std::flush;
        if (!m_insideLine)
            LineEditor::restore();
    }
    void lineTaken() override { }
    void setInsideLine(bool inside) { m_insideLine = inside; }

private:
    std::ostream& m_out;
    bool m_insideLine { false };
};

// What the person has seen: the screen is drawn again only when its text has changed, and once
// it has come to rest.
class Session {
public:
    Session(Device& device, std::ostream& out, Prompt& prompt)
        : m_device(device)
        , m_out(out)
        , m_prompt(prompt)
    {
    }

    void drawFirst()
    {
        draw();
        m_prompt.afterOutput();
    }

    void handle(const std::string& line) { handleOne(line); }

    // A message of the device's own between screens.
    void say(const std::string& message)
    {
        m_prompt.beforeOutput();
        m_out << "! " << message << "\n";
        m_prompt.afterOutput();
    }

private:
    void handleOne(const std::string& line)
    {
        m_prompt.lineTaken();
        s_commandRunning = true;
        Device::Result result = m_device.execute(line);
        s_commandRunning = false;
        s_interrupted = false;
        m_prompt.beforeOutput();
        if (!result.ok) {
            m_out << "! " << ScreenRenderer::printable(result.message) << "\n";
        } else if (!result.message.empty()) {
            m_out << ScreenRenderer::printable(result.message);
            if (result.message.back() != '\n')
                m_out << "\n";
            if (result.message == m_device.render())
                m_drawn = result.message;
        }
        if (m_device.quitRequested()) {
            m_out << std::flush;
            return;
        }
        // Every command answers: one that changed nothing a person can see, and started nothing
        // that could (a request, a timer about to fire), says so.
        if (!isMoving()) {
            if (m_device.render() != m_drawn)
                draw();
            else if (result.ok && result.message.empty() && !changeIsComing())
                m_out << "(done; nothing on screen changed)\n";
        }
        m_prompt.afterOutput();
    }

public:
    // The main loop's turn: draws a changed screen once it has come to rest. Returns when to look
    // again.
    SteadyClock::time_point look()
    {
        const auto now = SteadyClock::now();
        if (m_device.render() == m_drawn) {
            m_changedSince.reset();
            return now + std::chrono::seconds(1);
        }
        if (!m_changedSince)
            m_changedSince = now;
        if (isMoving() && now - *m_changedSince < kLongestUndrawn)
            return now + std::chrono::milliseconds(20);
        m_prompt.beforeOutput();
        draw();
        m_prompt.afterOutput();
        return now + std::chrono::seconds(1);
    }

    // At the end of the input: what is on its way arrives and is drawn.
    void finish()
    {
        Settling::settle();
        if (m_device.render() != m_drawn) {
            m_prompt.beforeOutput();
            draw();
        }
        m_out << std::flush;
    }

private:
    void draw()
    {
        m_drawn = m_device.render();
        m_changedSince.reset();
        m_out << ScreenRenderer::printable(m_drawn);
    }
    // A timer that repeats every few seconds (the reachability poll) changes nothing a person
    // waits for: counting it, a command would sometimes answer nothing.
    bool changeIsComing() const
    {
        auto& loop = RunLoop::main();
        auto pending = loop.pending(kAnimationStep);
        return pending.outsideWork > 0 || pending.runnable || (pending.nextTimerOfChange && *pending.nextTimerOfChange - loop.now() <= 1.0);
    }
    // The screen is still on its way: something moves on the real clock (an animation, a
    // transition) and its next step is close, or a pushed screen waits for the reply that gives
    // it its title.
    bool isMoving() const
    {
        auto& loop = RunLoop::main();
        auto pending = loop.pending();
        auto application = UIApplication::sharedApplication();
        if (pending.outsideWork > 0 && application && ScreenRenderer::awaitsTitle(application->keyWindow()))
            return true;
        if (loop.isVirtualClock())
            return false;
        return pending.runnable || (pending.nextTimer && *pending.nextTimer - loop.now() <= kAnimationStep);
    }

    Device& m_device;
    std::ostream& m_out;
    Prompt& m_prompt;
    std::string m_drawn;
    std::optional<SteadyClock::time_point> m_changedSince;
};

// Keys the terminal gave while a command ran, for the prompt after it: the line editor measures
// and refuses the line they make. Only a line of more keys than any line taken is dropped here
// up to its end, so that keys typed ahead are bounded.
class TypedAhead {
public:
    // Returns whether a line has just been dropped as too long.
    bool append(const char* bytes, size_t count)
    {
        std::lock_guard lock(m_mutex);
        bool dropped = false;
        for (size_t i = 0; i < count; ++i) {
            const char key = bytes[i];
            const bool lineEnd = key == '\r' || key == '\n';
            if (m_dropping) {
                m_dropping = !lineEnd;
                continue;
            }
            m_keys += key;
            if (lineEnd) {
                m_lineStart = m_keys.size();
            } else if (m_keys.size() - m_lineStart > LineReading::kLongestLine) {
                m_keys.resize(m_lineStart);
                m_dropping = true;
                dropped = true;
            }
        }
        return dropped;
    }
    std::string take()
    {
        std::lock_guard lock(m_mutex);
        std::string keys;
        keys.swap(m_keys);
        m_lineStart = 0;
        return keys;
    }
    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_keys.clear();
        m_lineStart = 0;
        m_dropping = false;
    }

private:
    std::mutex m_mutex;
    std::string m_keys;
    size_t m_lineStart { 0 };
    bool m_dropping { false };
};

// How the prompt's history keeps a line: one that types into a secure field keeps its text
// masked, as the screen shows it.
std::string historyEntryFor(const Device& device, const std::string& line)
{
    std::istringstream words(line);
    std::string command, target;
    words >> command >> target;
    if ((command != "type" && command != "paste" && command != "compose") || target.empty())
        return line;
    auto field = std::dynamic_pointer_cast<UITextField>(device.findView(target));
    if (!field || !field->isSecureTextEntry())
        return line;
    return command + " " + target + " \u2022\u2022\u2022\u2022";
}

// Lets the reader thread go on once the main thread has taken the key it was handed (or has
// begun the command that key ended). Each key handed over has its number, so that a late word
// about one key never lets the reader past the next.
class Handover {
public:
    std::uint64_t give()
    {
        std::lock_guard lock(m_mutex);
        return ++m_given;
    }
    // That key is taken; without one, the key handed over last.
    void take(std::optional<std::uint64_t> key = std::nullopt)
    {
        {
            std::lock_guard lock(m_mutex);
            m_taken = std::max(m_taken, key.value_or(m_given));
        }
        m_changed.notify_all();
    }
    void waitTaken(std::uint64_t key)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_taken >= key; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::uint64_t m_given { 0 };
    std::uint64_t m_taken { 0 };
};

// The main queue runs here, on the main thread, until the person quits or the input ends; the
// readers only post to it.
void turnUntilDone(const Device& device, Session& session, const bool& inputEnded)
{
    auto& loop = RunLoop::main();
    while (!device.quitRequested()) {
        loop.runPending();
        if (device.quitRequested())
            break;
        if (inputEnded) {
            session.finish();
            break;
        }
        loop.waitForWork(session.look());
    }
}

}

void Device::interrupt() { s_interrupted.store(true); }

void Device::endInterruption() { s_interrupted.store(false); }

bool Device::interruptRequested() { return s_interrupted.load() || s_quitTyped.load() || TerminalSettings::endingSignal() != 0; }

int Device::runInteractive(std::istream& in, std::ostream& out)
{
    auto& loop = RunLoop::main();
    s_quitTyped = false;
    s_interrupted = false;
    PlainPrompt prompt(out);
    Session session(*this, out, prompt);
    session.drawFirst();

    // Lines are read on a thread of their own and handled on the main queue, one at a time, so
    // that replies, timers and toasts go on while the person types. (A line is read only once the
    // one before it is done, as a script fed through a pipe expects.)
    bool inputEnded = false;
    std::thread reader([&] {
        for (std::string line;;) {
            const auto outcome = LineReading::readLine(in, line);
            if (outcome == LineReading::Outcome::End)
                break;
            if (outcome == LineReading::Outcome::TooLong) {
                loop.post([&] { session.say(LineReading::tooLongMessage()); });
                LineReading::dropRestOfLine(in);
                continue;
            }
            auto handled = std::make_shared<std::promise<bool>>();
            auto quit = handled->get_future();
            loop.post([&, line, handled] {
                session.handle(line);
                handled->set_value(m_quit);
            });
            if (quit.get())
                return;
        }
        loop.post([&] { inputEnded = true; });
    });

    turnUntilDone(*this, session, inputEnded);
    reader.join();
    out << std::flush;
    s_quitTyped = false;
    return 0;
}

int Device::runAtTerminal(int inputFd, int outputFd)
{
    auto& loop = RunLoop::main();
    s_quitTyped = false;
    s_interrupted = false;
    FileDescriptorStream out(outputFd);
    EditingPrompt prompt(out);
    Session session(*this, out, prompt);

    int wake[2];
    if (::pipe(wake) != 0)
        return runInteractive(std::cin, std::cout);
    s_wakeFd = wake[1];
    s_atTerminal = true;
    InterruptHandler interruptHandler;
    TerminalSettings::takeOver(inputFd, wake[1]);

    Handover handover;
    bool inputEnded = false;
    LineEditor::Setup setup;
    setup.inputFd = inputFd;
    setup.outputFd = outputFd;
    setup.historyFile = NSHomeDirectory() + "/device-history";
    setup.onLine = [&](std::optional<std::string> line) {
        // The key that ended the line is taken: the reader may watch for a `quit` meanwhile.
        handover.take();
        if (!line) {
            inputEnded = true;
            return;
        }
        prompt.setInsideLine(true);
        session.handle(*line);
        prompt.setInsideLine(false);
    };
    setup.completions = [this](bool first, const std::string& line) { return completionsFor(first, line); };
    setup.wantsMore = [&] { return !m_quit && !inputEnded; };
    setup.longestLine = LineReading::kLongestTypedLine;
    setup.tooLongMessage = LineReading::tooLongMessage(LineReading::kLongestTypedLine);
    setup.historyEntry = [this](const std::string& line) -> std::optional<std::string> { return historyEntryFor(*this, line); };

    // Keys typed while a command ran go to the prompt after it, as typed. (What the reader posts
    // may run after this prompt has gone: it then does nothing.)
    TypedAhead typedAhead;
    auto promptOpen = std::make_shared<bool>(true);
    auto feedTypedAhead = [&, promptOpen] {
        if (!*promptOpen || s_commandRunning.load())
            return;
        for (auto keys = typedAhead.take(); !keys.empty() && !m_quit && !inputEnded; keys = typedAhead.take())
            LineEditor::typeAhead(keys);
    };

    out << std::flush;
    session.drawFirst();
    LineEditor::start(setup);

    std::thread reader([&] {
        // The line being typed ahead, as far as it could be `quit`.
        std::string quitLine;
        while (true) {
            pollfd watched[2] = { { inputFd, POLLIN, 0 }, { wake[0], POLLIN, 0 } };
            if (::poll(watched, 2, -1) < 0)
                continue;
            if (watched[1].revents & POLLIN) {
                char key = 0;
                if (::read(wake[0], &key, 1) == 1 && key == 'q')
                    return;
                if (key == TerminalSettings::kEndingSignalKey) {
                    // The run ends its normal way; the process then ends by the signal.
                    loop.post([this] { m_quit = true; });
                    return;
                }
                if (key == TerminalSettings::kContinuedKey) {
                    // Back from Ctrl-Z, or the window asks: the prompt and what was typed are
                    // drawn again.
                    loop.post([promptOpen] {
                        if (*promptOpen && !s_commandRunning.load()) {
                            LineEditor::hide();
                            LineEditor::restore();
                        }
                    });
                    continue;
                }
                if (key == 'c') {
                    // Ctrl-C takes away what was typed so far, also keys typed ahead of a
                    // running command.
                    typedAhead.clear();
                    quitLine.clear();
                    loop.post([] {
                        if (!s_commandRunning.load())
                            LineEditor::discardLine();
                    });
                }
                continue;
            }
            if (!(watched[0].revents & POLLIN)) {
                if (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
                    loop.post([&] { inputEnded = true; });
                    return;
                }
                continue;
            }
            if (s_commandRunning.load()) {
                // While a command runs the keys wait for the prompt after it; a `quit` among
                // them ends a running wait at once.
                char bytes[512];
                ssize_t count = ::read(inputFd, bytes, sizeof bytes);
                if (count <= 0) {
                    loop.post([&] { inputEnded = true; });
                    return;
                }
                for (ssize_t i = 0; i < count; ++i) {
                    if (bytes[i] == '\r' || bytes[i] == '\n') {
                        if (isQuit(quitLine))
                            s_quitTyped = true;
                        quitLine.clear();
                    } else if (quitLine.size() < 64) {
                        quitLine += bytes[i];
                    }
                }
                if (typedAhead.append(bytes, static_cast<size_t>(count))) {
                    loop.post([&, promptOpen] {
                        if (*promptOpen)
                            session.say(LineReading::tooLongMessage(LineReading::kLongestTypedLine));
                    });
                }
                // The command may have ended meanwhile: then nothing else would hand them on.
                loop.post(feedTypedAhead);
                continue;
            }
            const auto key = handover.give();
            loop.post([&, key] {
                // Inside a command (the run loop turns there too) the editor is not in charge: the
                // reader takes the keys as typed ahead instead.
                if (!s_commandRunning.load()) {
                    LineEditor::readKey();
                    feedTypedAhead();
                }
                handover.take(key);
            });
            handover.waitTaken(key);
        }
    });

    turnUntilDone(*this, session, inputEnded);
    char stop = 'q';
    [[maybe_unused]] auto written = ::write(wake[1], &stop, 1);
    reader.join();
    *promptOpen = false;
    LineEditor::stop();
    TerminalSettings::giveBack();
    out << std::flush;
    s_atTerminal = false;
    s_wakeFd = -1;
    ::close(wake[0]);
    ::close(wake[1]);
    s_quitTyped = false;
    return 0;
}
