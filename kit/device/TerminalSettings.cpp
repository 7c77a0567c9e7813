#include "device/TerminalSettings.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <pthread.h>
#include <termios.h>
#include <unistd.h>

namespace TerminalSettings {

namespace {

// Read by the handlers: written only while no handler of ours is in place.
struct termios s_found {};
// The settings in force when Ctrl-Z stopped the process, put back when it is continued.
struct termios s_editing {};
std::atomic<int> s_terminal { -1 };
std::atomic<int> s_wake { -1 };
std::atomic<int> s_ending { 0 };
std::atomic<bool> s_stopped { false };
std::atomic<bool> s_editingKnown { false };
int s_exitSignal = 0;

constexpr int kEndingSignals[] = { SIGTERM, SIGHUP, SIGQUIT };
struct sigaction s_previousEnding[3] {};
struct sigaction s_previousStop {};
struct sigaction s_previousContinue {};
struct sigaction s_previousWindow {};
bool s_handling = false;

void wake(char key)
{
    const int fd = s_wake.load();
    if (fd >= 0) {
        [[maybe_unused]] auto written = ::write(fd, &key, 1);
    }
}

// Async-signal-safe: a terminal that has gone (hung up) just refuses.
void putBackFound()
{
    const int fd = s_terminal.load();
    if (fd >= 0)
        ::tcsetattr(fd, TCSANOW, &s_found);
}

bool atTheFront(int fd) { return ::tcgetpgrp(fd) == ::getpgrp(); }

void onEndingSignal(int signal)
{
    const int saved = errno;
    int none = 0;
    if (s_ending.compare_exchange_strong(none, signal)) {
        wake(kEndingSignalKey);
    } else {
        // Another one while the run is already ending (it may be stuck in a command): the
        // terminal goes back and the process ends at once, by this signal's default action.
        putBackFound();
        ::signal(signal, SIG_DFL);
        ::raise(signal);
    }
    errno = saved;
}

void onStop(int)
{
    const int saved = errno;
    const int fd = s_terminal.load();
    if (fd >= 0 && !s_stopped.load()) {
        s_editingKnown = ::tcgetattr(fd, &s_editing) == 0;
        s_stopped = true;
        putBackFound();
    }
    // Stopped as without a handler; this handler goes on when the process is continued.
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    ::sigaction(SIGTSTP, &stop, nullptr);
    ::raise(SIGTSTP);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    // Continued: the mask that held SIGTSTP comes back when this handler returns.
    struct sigaction again {};
    again.sa_handler = onStop;
    sigfillset(&again.sa_mask);
    ::sigaction(SIGTSTP, &again, nullptr);
    errno = saved;
}

// `fg` (or SIGCONT at the front of the terminal): the editing mode comes back, and the device
// draws its prompt again. Continued behind the terminal (`bg`), the terminal is left alone until
// the process is brought to the front.
void onContinue(int)
{
    const int saved = errno;
    const int fd = s_terminal.load();
    if (fd >= 0 && s_stopped.load() && atTheFront(fd)) {
        s_stopped = false;
        if (s_editingKnown.load())
            ::tcsetattr(fd, TCSANOW, &s_editing);
        wake(kContinuedKey);
    }
    errno = saved;
}

// The window changed, or something wrote over the prompt (the run script's word that its service
// ended) and asks for it again: the prompt and the typed text are drawn anew, as after `fg`.
void onWindowChange(int)
{
    const int saved = errno;
    const int fd = s_terminal.load();
    if (fd >= 0 && !s_stopped.load() && atTheFront(fd))
        wake(kContinuedKey);
    errno = saved;
}

void handle(int signal, void (*handler)(int), struct sigaction* previous)
{
    struct sigaction action {};
    action.sa_handler = handler;
    // One of ours at a time.
    sigemptyset(&action.sa_mask);
    for (int ending : kEndingSignals)
        sigaddset(&action.sa_mask, ending);
    sigaddset(&action.sa_mask, SIGTSTP);
    sigaddset(&action.sa_mask, SIGCONT);
    sigaddset(&action.sa_mask, SIGWINCH);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, previous);
    // A signal the process was started to ignore (nohup) stays ignored.
    if (previous->sa_handler == SIG_IGN)
        ::sigaction(signal, previous, nullptr);
}

// Whatever way exit is reached while the terminal is ours (an update's end, a fatal path), the
// terminal goes back.
void giveBackAtExit() { putBackFound(); }

void endAtExit()
{
    std::fflush(nullptr);
    putBackFound();
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(s_exitSignal, &byDefault, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, s_exitSignal);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(s_exitSignal);
    // A signal whose default is to go on (none of ours): the status still says which it was.
    ::_exit(128 + s_exitSignal);
}

}

void takeOver(int terminalFd, int wakeFd)
{
    static const bool registered = std::atexit(giveBackAtExit) == 0;
    (void)registered;
    if (::tcgetattr(terminalFd, &s_found) != 0)
        return;
    s_ending = 0;
    s_stopped = false;
    s_wake = wakeFd;
    s_terminal = terminalFd;
    for (int i = 0; i < 3; ++i)
        handle(kEndingSignals[i], onEndingSignal, &s_previousEnding[i]);
    handle(SIGTSTP, onStop, &s_previousStop);
    handle(SIGCONT, onContinue, &s_previousContinue);
    handle(SIGWINCH, onWindowChange, &s_previousWindow);
    s_handling = true;
}

void giveBack()
{
    if (s_handling) {
        s_handling = false;
        for (int i = 0; i < 3; ++i)
            ::sigaction(kEndingSignals[i], &s_previousEnding[i], nullptr);
        ::sigaction(SIGTSTP, &s_previousStop, nullptr);
        ::sigaction(SIGCONT, &s_previousContinue, nullptr);
        ::sigaction(SIGWINCH, &s_previousWindow, nullptr);
    }
    putBackFound();
    s_terminal = -1;
    s_wake = -1;
}

int endingSignal() { return s_ending.load(); }

void endBySignalAtExit(int signal)
{
    s_exitSignal = signal;
    std::atexit(endAtExit);
}

}
