// The line editor over libedit's readline interface, in its callback form: the device's run loop
// says when a key is waiting, so drawing and the application's work go on between keys.
// (Built outside the unity batches: the library's header defines short macros.)

#include "device/LineEditor.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <editline/readline.h>

namespace LineEditor {

namespace {

Setup s_setup;
FILE* s_in = nullptr;
FILE* s_out = nullptr;
bool s_started = false;
std::vector<std::string> s_matches;
std::string s_lastAdded;
bool s_lineEnded = false;
// Keys typed ahead, handed to the library before any it reads itself.
std::string s_pending;
std::size_t s_pendingAt = 0;
// A line grew past the longest taken: what follows up to its end is dropped.
bool s_dropping = false;

// The emacs key that kills the whole line (the library offers no call that empties a line).
constexpr char kKillLine = '\x15';

int nextByte(FILE* stream)
{
    if (s_pendingAt < s_pending.size())
        return static_cast<unsigned char>(s_pending[s_pendingAt++]);
    s_pending.clear();
    s_pendingAt = 0;
    unsigned char byte = 0;
    while (true) {
        ssize_t count = ::read(fileno(stream), &byte, 1);
        if (count == 1)
            return byte;
        if (count < 0 && errno == EINTR)
            continue;
        return EOF;
    }
}

// The library takes what this returns as one whole character: a UTF-8 sequence is read whole
// and handed over as its code point (a malformed one as its bytes, one at a time).
int nextKey(FILE* stream)
{
    const int first = nextByte(stream);
    if (first == EOF || first < 0xC2 || first > 0xF4)
        return first;
    const int more = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : 1;
    int codePoint = first & (0x3F >> more);
    for (int i = 0; i < more; ++i) {
        const int next = nextByte(stream);
        if (next == EOF)
            return EOF;
        if ((next & 0xC0) != 0x80)
            return 0xFFFD;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    return codePoint;
}

// The history goes to a file of its own beside the old one, made afresh (never through a link
// planted there) and readable by the person only, that then takes the old one's place.
void writeHistoryFile()
{
    const std::string& path = s_setup.historyFile;
    if (path.empty())
        return;
    const std::string temporary = path + ".new-" + std::to_string(::getpid());
    ::unlink(temporary.c_str());
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    ::close(fd);
    if (write_history(temporary.c_str()) != 0 || ::rename(temporary.c_str(), path.c_str()) != 0)
        ::unlink(temporary.c_str());
}

void killLine()
{
    s_pending.insert(s_pendingAt, 1, kKillLine);
    rl_callback_read_char();
}

void lineDone(char* line)
{
    s_lineEnded = true;
    std::optional<std::string> text;
    if (line) {
        text = line;
        std::free(line);
    }
    if (s_dropping) {
        // The end of a line refused as too long: nothing of it runs.
        s_dropping = false;
        return;
    }
    if (text && !text->empty()) {
        // Kept in the order typed, once per run of the same line.
        auto entry = s_setup.historyEntry ? s_setup.historyEntry(*text) : text;
        if (entry && *entry != s_lastAdded) {
            add_history(entry->c_str());
            s_lastAdded = *entry;
            writeHistoryFile();
        }
    }
    if (s_setup.onLine)
        s_setup.onLine(text);
}

// One key (or the few of one character) through the library; a line past the longest taken is
// refused and emptied.
void takeKey()
{
    s_lineEnded = false;
    rl_callback_read_char();
    if (!s_lineEnded && s_started && static_cast<std::size_t>(rl_end) > s_setup.longestLine) {
        if (!s_dropping) {
            std::fputs(("\r\n! " + s_setup.tooLongMessage + "\r\n").c_str(), s_out);
            s_dropping = true;
        }
        killLine();
    }
    // The library leaves the terminal as it was for the command (echoing whole lines) until the
    // next key; the prompt and the editing mode come back at once instead.
    if (s_lineEnded && s_started && (!s_setup.wantsMore || s_setup.wantsMore()))
        rl_callback_handler_install(s_setup.prompt.c_str(), lineDone);
}

char* nextMatch(const char* text, int state)
{
    static size_t next = 0;
    if (state == 0)
        next = 0;
    const size_t length = std::strlen(text);
    while (next < s_matches.size()) {
        const std::string& word = s_matches[next++];
        if (word.compare(0, length, text) == 0)
            return strdup(word.c_str());
    }
    return nullptr;
}

char** complete(const char* text, int start, int /*end*/)
{
    if (!s_setup.completions)
        return nullptr;
    auto words = s_setup.completions(start == 0, std::string(rl_line_buffer ? rl_line_buffer : "", static_cast<size_t>(start)));
    if (!words)
        return nullptr; // the library completes file names
    s_matches = std::move(*words);
    rl_attempted_completion_over = 1;
    return rl_completion_matches(text, nextMatch);
}

}

void start(Setup setup)
{
    s_setup = std::move(setup);
    // The library reads and measures characters by the locale's encoding: the screen's texts
    // and what a person types are UTF-8, whatever the environment says.
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
    // The device handles Ctrl-C itself; the library must not take the signals over.
    rl_catch_signals = 0;
    s_in = fdopen(dup(s_setup.inputFd), "r");
    s_out = fdopen(dup(s_setup.outputFd), "w");
    rl_instream = s_in;
    rl_outstream = s_out;
    rl_readline_name = "qvmerchant";
    rl_getc_function = nextKey;
    s_pending.clear();
    s_pendingAt = 0;
    s_dropping = false;
    rl_initialize();
    using_history();
    stifle_history(1000);
    if (!s_setup.historyFile.empty())
        read_history(s_setup.historyFile.c_str());
    s_lastAdded.clear();
    rl_attempted_completion_function = complete;
    rl_callback_handler_install(s_setup.prompt.c_str(), lineDone);
    s_started = true;
}

void readKey()
{
    if (!s_started)
        return;
    // Keys typed ahead may have taken what woke the reader: never wait here for another.
    pollfd ready { fileno(s_in), POLLIN, 0 };
    if (s_pendingAt >= s_pending.size() && ::poll(&ready, 1, 0) <= 0)
        return;
    takeKey();
}

void typeAhead(const std::string& keys)
{
    if (!s_started || keys.empty())
        return;
    s_pending += keys;
    // A line these keys end runs a command here, which may end the editor.
    while (s_started && s_pendingAt < s_pending.size())
        takeKey();
}

void hide()
{
    if (!s_started)
        return;
    std::fputs("\r\033[K", s_out);
    std::fflush(s_out);
}

void restore()
{
    if (!s_started)
        return;
    rl_forced_update_display();
    std::fflush(s_out);
}

void discardLine()
{
    if (!s_started)
        return;
    std::fputs("^C\n", s_out);
    s_dropping = false;
    killLine();
    rl_forced_update_display();
    std::fflush(s_out);
}

void stop()
{
    if (!s_started)
        return;
    s_started = false;
    rl_callback_handler_remove();
    writeHistoryFile();
    rl_instream = stdin;
    rl_outstream = stdout;
    std::fclose(s_in);
    std::fclose(s_out);
    s_in = s_out = nullptr;
    s_setup = {};
}

}
