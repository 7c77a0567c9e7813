// How the application's process ends, run as the person runs it (its own executable): the terminal
// given back as it was found after every signal that ends it and across Ctrl-Z, and every failure
// of its standard streams said, never ended with success.

#include "HangGuard.h"
#include "PseudoTerminal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Returns pointers into the buffers of `words`, ended by the null entry execv needs, so `words`
// must outlive the result and stay unchanged. Callers build it before fork, so the child only
// reads it.
std::vector<char*> argumentsOf(std::vector<std::string>& words)
{
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    return argv;
}

// A file that cannot be opened reads as the empty string, since inserting a buffer that is not
// open leaves `text` empty.
std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What `stty -a` shows of the settings the line editor changes.
std::string flagsOf(const termios& settings)
{
    // Only these four flags and four control characters are shown; the string serves failure
    // messages, and `sameSettings` decides equality.
    std::string shown;
    shown += settings.c_lflag & ICANON ? "icanon " : "-icanon ";
    shown += settings.c_lflag & ECHO ? "echo " : "-echo ";
    shown += settings.c_lflag & ISIG ? "isig " : "-isig ";
    shown += settings.c_iflag & ICRNL ? "icrnl " : "-icrnl ";
    // Control characters are shown as numbers, so Ctrl-D appears as eof=4.
    for (auto [name, index] : { std::pair { "eof", VEOF }, { "werase", VWERASE }, { "lnext", VLNEXT }, { "intr", VINTR } })
        shown += std::string(name) + "=" + std::to_string(settings.c_cc[index]) + " ";
    return shown;
}

bool sameSettings(const termios& a, const termios& b)
{
    // Compares the four flag words and every control character, but not the line speeds or other
    // fields of termios.
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag
        && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Each test gets its own temporary folder; the script in it runs `show` and then `quit`.
struct ProcessEnd : testing::Test {
    void SetUp() override
    {
        // mkdtemp replaces the X's in place, so the pattern must be a writable array.
        char pattern[] = "/tmp/qv-process-end-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        std::ofstream(folder + "/script.txt") << "show\nquit\n";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Home and log go inside the test folder. Extra words come after these, so a case giving its
    // own `--log` or `--home` expects the later one to be used.
    std::vector<std::string> application(std::vector<std::string> more) const
    {
        std::vector<std::string> words { QV_APP_BINARY, "--home", folder + "/home", "--log", folder + "/app.log" };
        words.insert(words.end(), more.begin(), more.end());
        return words;
    }

    std::string folder;
};

// The application at a terminal of its own, in a job of its own as a shell starts it: a stand-in
// shell leads the terminal's session, starts the application as the terminal's foreground job and
// reports each change of it (stopped, continued, ended) to the test.
class Job {
public:
    explicit Job(std::vector<std::string> words, bool outputToAPipe = false)
        : m_slave(m_terminal.deviceSide())
    {
        int events[2];
        int output[2] = { -1, -1 };
        ::pipe(events);
        if (outputToAPipe)
            ::pipe(output);
        auto argv = argumentsOf(words);
        m_shell = ::fork();
        // In the shell, setsid starts a new session and TIOCSCTTY makes the terminal its
        // controlling terminal. SIGTTOU is ignored so that tcsetpgrp, called from outside the
        // foreground group, does not stop the shell.
        if (m_shell == 0) {
            // Between fork and exec only calls safe after a fork in a process with threads.
            ::setsid();
            ::ioctl(m_slave, TIOCSCTTY, 0);
            ::signal(SIGTTOU, SIG_IGN);
            // The job puts itself in its own group as well as the shell doing so, so whichever
            // runs first, the group exists before tcsetpgrp. SIGTTOU goes back to default so the
            // application meets terminal rules as under a real shell; 127 marks a failed exec.
            const pid_t job = ::fork();
            if (job == 0) {
                ::setpgid(0, 0);
                ::signal(SIGTTOU, SIG_DFL);
                ::dup2(m_slave, STDIN_FILENO);
                ::dup2(output[1] >= 0 ? output[1] : m_slave, STDOUT_FILENO);
                ::dup2(m_slave, STDERR_FILENO);
                // Ctrl-\ would leave a core file behind.
                rlimit none { 0, 0 };
                ::setrlimit(RLIMIT_CORE, &none);
                ::execv(argv[0], argv.data());
                ::_exit(127);
            }
            ::setpgid(job, job);
            ::tcsetpgrp(m_slave, job);
            ::write(events[1], &job, sizeof job);
            // WUNTRACED and WCONTINUED make stops and continues reported too. The loop ends once
            // the job exits or dies by a signal, and the shell then exits 0.
            for (int status = 0; ::waitpid(job, &status, WUNTRACED | WCONTINUED) == job;) {
                ::write(events[1], &status, sizeof status);
                if (WIFEXITED(status) || WIFSIGNALED(status))
                    break;
            }
            ::_exit(0);
        }
        ::close(events[1]);
        // With the write end closed here, a read after the shell exits returns 0 rather than
        // blocking.
        m_events = events[0];
        if (outputToAPipe) {
            ::close(output[1]);
            m_output = output[0];
        }
        ::read(m_events, &m_job, sizeof m_job);
        ::tcgetattr(m_slave, &found);
    }
    // The job is killed only if no end was reported, so waiting for the shell cannot hang on a
    // live job.
    ~Job()
    {
        if (!m_ended)
            ::kill(m_job, SIGKILL);
        int status = 0;
        ::waitpid(m_shell, &status, 0);
        // `m_output` stays -1 unless output went to a pipe, so only opened descriptors are closed.
        for (int fd : { m_events, m_output })
            if (fd >= 0)
                ::close(fd);
    }

    pid_t pid() const { return m_job; }
    void type(const std::string& keys) { m_terminal.type(keys); }
    termios settings() const
    {
        termios now {};
        ::tcgetattr(m_slave, &now);
        return now;
    }
    // Reads what the application writes, at the terminal or into the pipe, until `text` shows
    // after `from` (bounded).
    bool waitFor(const std::string& text, size_t from = 0)
    {
        if (m_output < 0)
            return m_terminal.waitFor(text, from);
        // Each pass polls for at most 100 ms, so the search ends within about `kHangGuard` even if
        // nothing is written. `m_piped` keeps everything read, and `from` lets a caller search
        // only text after an earlier size.
        const auto deadline = std::chrono::steady_clock::now() + kHangGuard;
        while (m_piped.find(text, from) == std::string::npos) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            pollfd watched { m_output, POLLIN, 0 };
            char bytes[4096];
            ssize_t count = 0;
            if (::poll(&watched, 1, 100) > 0 && (count = ::read(m_output, bytes, sizeof bytes)) > 0)
                m_piped.append(bytes, static_cast<size_t>(count));
        }
        return true;
    }
    // The job's next change, as waitpid() gives it (bounded; absent if none came).
    std::optional<int> nextChange()
    {
        const auto deadline = std::chrono::steady_clock::now() + kHangGuard;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd watched { m_events, POLLIN, 0 };
            if (::poll(&watched, 1, 0) > 0) {
                int status = 0;
                if (::read(m_events, &status, sizeof status) != sizeof status)
                    return std::nullopt;
                // Recording the end here lets the destructor skip killing a job that is already
                // gone.
                m_ended = WIFEXITED(status) || WIFSIGNALED(status);
                return status;
            }
            // The terminal is read meanwhile, so that the application never waits to write.
            m_terminal.readFor(50);
        }
        return std::nullopt;
    }
    const std::string& seen() const { return m_output < 0 ? m_terminal.seen() : m_piped; }

    // The terminal's settings as taken once the job was started; every test compares against them.
    termios found {};

private:
    Terminal m_terminal;
    int m_slave { -1 };
    int m_events { -1 };
    int m_output { -1 };
    pid_t m_shell { -1 };
    pid_t m_job { -1 };
    bool m_ended { false };
    std::string m_piped;
};

TEST_F(ProcessEnd, EverySignalThatEndsTheRunGivesTheTerminalBackAndEndsByThatSignal)
{
    // Each case runs a fresh job and expects death by that same signal, not an ordinary exit.
    struct Case {
        const char* name;
        int signal;
        bool typed;           // typed at the terminal (Ctrl-\), else sent
        bool outputToAPipe { false }; // no prompt of its own: SIGINT is not the prompt's
    };
    for (const auto& c : std::vector<Case> {
             { "SIGTERM", SIGTERM, false },
             { "SIGHUP", SIGHUP, false },
             { "SIGQUIT", SIGQUIT, false },
             { "Ctrl-\\", SIGQUIT, true },
             { "SIGINT without the prompt", SIGINT, false, true },
         }) {
        Job job(application({}), c.outputToAPipe);
        ASSERT_TRUE(job.waitFor("> ")) << c.name << ": " << job.seen();
        // Only with a prompt at the terminal can a half line be typed. In the piped case the
        // terminal settings are compared without that step.
        if (!c.outputToAPipe) {
            // Half a line typed: the editor has the terminal in its own mode.
            job.type("type ibInputUser");
            ASSERT_TRUE(job.waitFor("> type ibInputUser")) << c.name << ": " << job.seen();
            EXPECT_FALSE(sameSettings(job.settings(), job.found)) << c.name;
        }
        // Byte 0x1c is the terminal's default quit character, so typing it sends SIGQUIT to the
        // foreground group through the line discipline.
        if (c.typed)
            job.type("\x1c");
        else
            ::kill(job.pid(), c.signal);
        const auto ended = job.nextChange();
        ASSERT_TRUE(ended) << c.name << ": " << job.seen();
        EXPECT_TRUE(WIFSIGNALED(*ended) && WTERMSIG(*ended) == c.signal) << c.name << ": status " << *ended;
        EXPECT_TRUE(sameSettings(job.settings(), job.found))
            << c.name << ": " << flagsOf(job.settings()) << " where it was " << flagsOf(job.found);
    }
}

TEST_F(ProcessEnd, CtrlZStopsWithTheTerminalGivenBackAndContinuingDrawsThePromptAndTheTypedTextAgain)
{
    Job job(application({ "--virtual-clock" }));
    ASSERT_TRUE(job.waitFor("> ")) << job.seen();
    job.type("type ibInputUserName de");
    ASSERT_TRUE(job.waitFor("> type ibInputUserName de")) << job.seen();
    const termios editing = job.settings();

    // Byte 0x1a is the default suspend character, which sends SIGTSTP to the foreground group.
    // While stopped, the terminal must be back as found.
    job.type("\x1a");
    auto change = job.nextChange();
    ASSERT_TRUE(change && WIFSTOPPED(*change)) << job.seen();
    EXPECT_TRUE(sameSettings(job.settings(), job.found)) << flagsOf(job.settings()) << " where it was " << flagsOf(job.found);

    // Output before this point already holds the prompt, so only text past `before` shows it drawn
    // again.
    const size_t before = job.seen().size();
    ::kill(job.pid(), SIGCONT);
    change = job.nextChange();
    ASSERT_TRUE(change && WIFCONTINUED(*change)) << job.seen();
    EXPECT_TRUE(job.waitFor("> type ibInputUserName de", before)) << job.seen().substr(before);
    // After continuing, the editor's own mode must be back, equal to the settings taken mid-line.
    EXPECT_TRUE(sameSettings(job.settings(), editing)) << flagsOf(job.settings()) << " where it was " << flagsOf(editing);
    // The line goes on where it was, in the editor's hands.
    job.type("mo\r");
    EXPECT_TRUE(job.waitFor("demo]", before)) << job.seen().substr(before);
    // Ending with `quit` must exit with status 0 and leave the terminal as found.
    job.type("quit\r");
    change = job.nextChange();
    ASSERT_TRUE(change) << job.seen();
    EXPECT_TRUE(WIFEXITED(*change) && WEXITSTATUS(*change) == 0) << *change;
    EXPECT_TRUE(sameSettings(job.settings(), job.found)) << flagsOf(job.settings());
}

// The application with its standard streams as a case gives them: each a file to open, "closed",
// or the pipe it is read from.
struct Streams {
    // `out` and `err` start empty; an empty path makes open fail, and the child then ends with 126
    // before exec.
    std::string in { "/dev/null" };
    std::string out;
    std::string err;
};

// Returns the exit status, or -1 if the child died by a signal, together with the text of `said`.
std::pair<int, std::string> runWith(std::vector<std::string> words, const Streams& streams, const std::string& said)
{
    auto argv = argumentsOf(words);
    const pid_t child = ::fork();
    if (child == 0) {
        const std::string* paths[] = { &streams.in, &streams.out, &streams.err };
        for (int fd = 0; fd <= 2; ++fd) {
            const std::string& path = *paths[fd];
            if (path == "closed") {
                ::close(fd);
                continue;
            }
            // Output files are created if needed and appended to, so each case removes them first.
            const int opened = ::open(path.c_str(), fd == 0 ? O_RDONLY : O_WRONLY | O_CREAT | O_APPEND, 0600);
            if (opened < 0)
                ::_exit(126);
            ::dup2(opened, fd);
            // A stream that was just closed holds the lowest free descriptor. With standard input
            // closed, the output file opens as 0, is copied to 1, and 0 is closed again, so
            // standard input stays closed.
            if (opened != fd)
                ::close(opened);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    // The status read here is set by waitpid; -1 remains only if waitpid failed.
    return { WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(said) };
}

TEST_F(ProcessEnd, AStandardStreamThatFailsIsSaidOnceAndEndsWithStatusTwo)
{
    const std::string f = folder;
    const std::string said = f + "/said.txt";
    const std::string shown = f + "/shown.txt";
    struct Case {
        const char* name;
        std::vector<std::string> words;
        Streams streams;
        int status;
        // The whole of standard error is compared, so a message said twice or with extra text
        // fails.
        std::string message; // what standard error says, whole
    };
    for (const auto& c : std::vector<Case> {
             { "output to a full disk", { "--script", f + "/script.txt" }, { "/dev/null", "/dev/full", said }, 2,
                 "cannot write to standard output: No space left on device\n" },
             { "output closed", { "--script", f + "/script.txt" }, { "/dev/null", "closed", said }, 2,
                 "cannot write to standard output: it is closed\n" },
             { "the script from a closed standard input", { "--script", "-" }, { "closed", shown, said }, 2,
                 "cannot read the script from standard input (--script -): it is closed\n" },
             { "the script from a folder", { "--script", "-" }, { f, shown, said }, 2,
                 "cannot read the script from standard input (--script -): it is a folder\n" },
             { "a log that cannot be written", { "--log", "/dev/full", "--script", f + "/script.txt" }, { "/dev/null", shown, said }, 2,
                 "cannot write the log file /dev/full: No space left on device\n" },
             { "a home that cannot be made", { "--home", f + "/script.txt/home", "--script", f + "/script.txt" }, { "/dev/null", shown, said }, 2,
                 "--home " + f + "/script.txt/home: the folder cannot be made: Not a directory\n" },
             { "a script that runs whole", { "--script", f + "/script.txt" }, { "/dev/null", shown, said }, 0, "" },
         }) {
        // Appending would otherwise carry one case's output into the next.
        std::filesystem::remove(said);
        std::filesystem::remove(shown);
        auto [status, message] = runWith(application(c.words), c.streams, said);
        EXPECT_EQ(status, c.status) << c.name << ": " << message;
        EXPECT_EQ(message, c.message) << c.name;
        // Refused before anything started: nothing shown.
        if (c.status == 2 && c.streams.out == shown) {
            EXPECT_EQ(readFile(shown), "") << c.name;
        }
    }
}

TEST_F(ProcessEnd, WithStandardErrorClosedTheLogStillReachesItsFile)
{
    const std::string log = folder + "/app.log";
    // With standard error closed, the file read back is the one standard output went to.
    auto [status, printed] = runWith(application({ "--script", folder + "/script.txt" }), { "/dev/null", folder + "/shown.txt", "closed" }, folder + "/shown.txt");
    EXPECT_EQ(status, 0) << printed;
    EXPECT_NE(printed.find("the application's log goes to " + log), std::string::npos) << printed;
    const std::string logged = readFile(log);
    // Only the log's ` | ` separator is checked, as proof that lines reached the file.
    EXPECT_NE(logged.find(" | "), std::string::npos) << logged;
}

}
