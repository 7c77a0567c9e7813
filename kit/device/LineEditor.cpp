// The line editor over libedit's readline interface, in its callback form: the device's run loop
// says when a key is waiting, so drawing and the application's work go on between keys.
// (Built outside the unity batches: the library's header defines short macros.)

#include "device/LineEditor.h"
#include "device/PromptHistory.h"

#include "device/ScreenRenderer.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <editline/readline.h>

namespace LineEditor {

namespace {

Setup s_setup;
FILE* s_in = nullptr;
FILE* s_out = nullptr;
bool s_started = false;
std::string s_lastAdded;
bool s_lineEnded = false;
// The emacs key that kills the whole line (the library offers no call that empties a line).
constexpr char kKillLine = '\x15';
// Keys typed ahead, handed to the library before any it reads itself.
std::string s_pending;
std::size_t s_pendingAt = 0;
// A line grew past the longest taken: what follows up to its end is dropped.
bool s_dropping = false;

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

// The library (its readline interface, callback form) keeps the line twice: as wide characters,
// and as the bytes handed back (rl_line_buffer). When a key makes the line's bytes outgrow the
// buffer they are kept in (1,020 bytes the first time), the library moves that buffer but goes on
// writing the line's end through the old pointer, into freed memory, until its wide buffer next
// grows (at 1,024 characters, then every doubling). So the line is measured as the library holds
// it (rl_end, its length in bytes) after every key and refused past the bound, which stays below
// that first growth; and no single key may carry a line from under the bound to past it: the
// keys that put in more than one character at once are held to what fits.
constexpr std::size_t kLibraryFirstGrowth = 1020;
// The longest line yet held: no killed text (for a yank) is longer.
std::size_t s_longestHeld = 0;
// The key before was Esc: the key now is a meta key.
bool s_afterEscape = false;

int readCharacter(FILE* stream);

// The line's length in bytes as the library last measured it (rl_end), before the key it is
// working on. The library measures the line after each key it takes, except one that leaves the
// line empty (a kill, Ctrl-C's, the refusal's): it then hands nothing back and leaves rl_end as it
// was, so that a 1000-byte line killed still measured 1000 and the next key that changed nothing
// (another kill) found it past the bound and refused the line after it. So rl_end is emptied
// before each key: a key it is not measured after left the line empty.
std::size_t s_lineBytes = 0;

std::size_t lineBytes() { return s_lineBytes; }

void feedLibrary()
{
    rl_end = 0;
    rl_callback_read_char();
    s_lineBytes = rl_end > 0 ? static_cast<std::size_t>(rl_end) : 0;
}

// Whether the key may go to the library. A count (Esc and a digit) repeats the next key up to a
// million times; a yank, a copied word or region puts in up to a whole line: those that could
// carry the line past the bound in one go are not taken. (The library also takes the characters
// U+0080 to U+00FF as meta keys: U+00B0 to U+00B9 as a count's digits, U+009F, U+00D7 and U+00F7
// as copies.)
bool keyFits(int key)
{
    const bool meta = s_afterEscape;
    s_afterEscape = key == 0x1B && !meta;
    if ((meta && key >= '0' && key <= '9') || (key >= 0xB0 && key <= 0xB9))
        return false;
    const bool copies = key == 0x19 || (meta && (key == 'W' || key == 'w' || key == 0x1F)) || key == 0x9F || key == 0xD7 || key == 0xF7;
    return !copies || lineBytes() + s_longestHeld <= s_setup.longestLine;
}

// The key the library ignores: a key not taken becomes it (waiting for another here would hold
// the main queue).
constexpr int kIgnoredKey = 0x0F;

// The library takes what this returns as one whole character: a UTF-8 sequence is read whole
// and handed over as its code point (a malformed byte as U+FFFD).
int nextKey(FILE* stream)
{
    const int key = readCharacter(stream);
    if (key == EOF || keyFits(key))
        return key;
    rl_ding();
    return kIgnoredKey;
}

int readCharacter(FILE* stream)
{
    const int first = nextByte(stream);
    if (first == EOF || first < 0x80)
        return first;
    if (first < 0xC2 || first > 0xF4)
        return 0xFFFD;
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

// The history file, read at the start and written whole after each line kept.
PromptHistory s_history;

void writeHistoryFile()
{
    s_history.save();
}

// A line kept longer than the longest taken (a history file edited by hand) is not offered
// again: recalled, it would carry the line past the bound in one key (see nextKey).
void forgetOverlongHistory()
{
    for (int i = history_length - 1; i >= 0; --i) {
        const HIST_ENTRY* entry = history_get(history_base + i);
        if (entry && entry->line && std::strlen(entry->line) > s_setup.longestLine)
        {
            if (HIST_ENTRY* removed = remove_history(i))
                free_history_entry(removed);
        }
    }
}

void killLine()
{
    s_pending.insert(s_pendingAt, 1, kKillLine);
    feedLibrary();
}

// While a command runs the terminal is as the library leaves it between lines (whole lines,
// echoed by the terminal itself): keys typed meanwhile would show inside the command's output and
// a line typed ahead be cut at the terminal's own bound. They are read as they come, unechoed,
// and shown at the next prompt instead.
class QuietTerminal {
public:
    explicit QuietTerminal(int fd)
        : m_fd(fd)
    {
        if (::tcgetattr(fd, &m_saved) != 0)
            return;
        termios quiet = m_saved;
        quiet.c_lflag &= static_cast<tcflag_t>(~(ECHO | ICANON));
        quiet.c_cc[VMIN] = 1;
        quiet.c_cc[VTIME] = 0;
        m_changed = ::tcsetattr(fd, TCSANOW, &quiet) == 0;
    }
    ~QuietTerminal()
    {
        if (m_changed)
            ::tcsetattr(m_fd, TCSANOW, &m_saved);
    }
    QuietTerminal(const QuietTerminal&) = delete;
    QuietTerminal& operator=(const QuietTerminal&) = delete;

private:
    int m_fd;
    termios m_saved {};
    bool m_changed { false };
};

void lineDone(char* line)
{
    s_lineEnded = true;
    std::optional<std::string> text;
    if (line) {
        text = line;
        std::free(line);
    } else {
        // The end of input at an empty prompt: what the shell writes next starts a line of its own.
        std::fputs("\r\n", s_out);
        std::fflush(s_out);
    }
    if (text && !text->empty()) {
        // Kept in the order typed, once per run of the same line.
        auto entry = s_setup.historyEntry ? s_setup.historyEntry(*text) : text;
        if (entry && *entry != s_lastAdded) {
            add_history(entry->c_str());
            s_history.add(*entry);
            s_lastAdded = *entry;
            writeHistoryFile();
        }
    }
    if (s_setup.onLine) {
        QuietTerminal quiet(s_setup.inputFd);
        s_setup.onLine(text);
    }
}

// The line has grown past the longest taken: it goes, the refusal takes its place on the screen
// (written after the library has drawn the emptied line, so that no redraw of its own moves over
// it), and what is typed up to the line's end is dropped before it reaches the library.
void refuseLine()
{
    s_dropping = true;
    killLine();
    std::fputs(("\r\033[K! " + s_setup.tooLongMessage + "\r\n").c_str(), s_out);
    std::fflush(s_out);
    rl_forced_update_display();
    std::fflush(s_out);
}

// One key (or the few of one character) through the library; a line past the longest taken is
// refused.
void takeKey()
{
    if (s_dropping) {
        const int key = readCharacter(s_in);
        if (key == '\r' || key == '\n' || key == EOF)
            s_dropping = false;
        return;
    }
    s_lineEnded = false;
    feedLibrary();
    // The library still measures the line just ended (and its newline) at the new prompt.
    if (s_lineEnded)
        s_lineBytes = 0;
    if (!s_lineEnded && s_started) {
        s_longestHeld = std::max(s_longestHeld, lineBytes());
        if (lineBytes() > s_setup.longestLine)
            refuseLine();
    }
    // The library leaves the terminal as it was for the command (echoing whole lines) until the
    // next key; the prompt and the editing mode come back at once instead.
    if (s_lineEnded && s_started && (!s_setup.wantsMore || s_setup.wantsMore()))
        rl_callback_handler_install(s_setup.prompt.c_str(), lineDone);
}

// The text to put in, then the end of the list. The library reads the entry after the end too
// (it asks whether a third is there before whether a second is), so the array holds one more.
char** matchArray(const std::string& only)
{
    auto** array = static_cast<char**>(std::calloc(3, sizeof(char*)));
    if (array)
        array[0] = strdup(only.c_str());
    return array;
}

// The matches in columns as wide as the widest shown, then the prompt again with the line.
void showMatches(const std::vector<std::string>& matches)
{
    std::size_t widest = 0;
    for (auto& match : matches)
        widest = std::max(widest, ScreenRenderer::displayWidth(match));
    winsize size {};
    std::size_t screen = ::ioctl(fileno(s_out), TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : 80;
    const std::size_t columnWidth = widest + 2;
    const std::size_t columns = std::max<std::size_t>(1, screen / columnWidth);
    const std::size_t rows = (matches.size() + columns - 1) / columns;
    std::string list = "\r\n";
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t column = 0; column < columns; ++column) {
            const std::size_t index = column * rows + row;
            if (index >= matches.size())
                break;
            list += matches[index];
            if (column + 1 < columns && (column + 1) * rows + row < matches.size())
                list += std::string(columnWidth - ScreenRenderer::displayWidth(matches[index]), ' ');
        }
        list += "\r\n";
    }
    std::fputs(list.c_str(), s_out);
    std::fflush(s_out);
    rl_forced_update_display();
}

// The entries of the folder the word names that start as it does; a folder ends in '/', so that
// completion can go on inside it.
std::vector<std::string> fileNames(const std::string& word)
{
    const auto slash = word.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : word.substr(0, slash + 1);
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || (name[0] == '.' && word.compare(folder.size(), 1, ".") != 0))
            continue;
        std::error_code ignored;
        names.push_back(folder + name + (it->is_directory(ignored) ? "/" : ""));
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool completes(const std::string& candidate, const std::string& word)
{
    if (candidate.compare(0, word.size(), word) == 0)
        return true;
    // A quoted candidate completes the word typed without its quote.
    return !word.empty() && word[0] != '"' && candidate.size() > 1 && candidate[0] == '"' && candidate.compare(1, word.size(), word) == 0;
}

char** complete(const char* text, int start, int end)
{
    rl_attempted_completion_over = 1;
    rl_completion_append_character = ' ';
    const std::string word = text;
    std::optional<std::vector<std::string>> words;
    if (s_setup.completions)
        words = s_setup.completions(start == 0, std::string(rl_line_buffer ? rl_line_buffer : "", static_cast<size_t>(start)));
    std::vector<std::string> candidates = words ? std::move(*words) : fileNames(word);
    // A screen's text or a file's name may hold what moves the cursor or steers the text: the
    // list shows it, and the line takes it, as the screen does.
    for (auto& candidate : candidates)
        candidate = ScreenRenderer::printable(candidate);
    // What the library puts in at once must leave the line within the bound (see nextKey).
    const auto fits = [&](const std::string& completion) {
        return lineBytes() - static_cast<std::size_t>(std::max(0, end - start)) + completion.size() + 1 <= s_setup.longestLine;
    };
    std::vector<std::string> matches;
    for (auto& candidate : candidates) {
        if (completes(candidate, word) && std::find(matches.begin(), matches.end(), candidate) == matches.end())
            matches.push_back(candidate);
    }
    if (matches.empty())
        return nullptr;
    if (matches.size() == 1) {
        // A folder is not the end of a file name.
        if (matches[0].back() == '/')
            rl_completion_append_character = '\0';
        if (!fits(matches[0])) {
            rl_ding();
            return nullptr;
        }
        return matchArray(matches[0]);
    }
    // What all of them share, cut at a whole character.
    std::string shared = matches[0];
    for (auto& match : matches) {
        std::size_t same = 0;
        while (same < shared.size() && same < match.size() && shared[same] == match[same])
            ++same;
        shared.resize(same);
    }
    std::size_t lead = shared.size();
    while (lead > 0 && (static_cast<unsigned char>(shared[lead - 1]) & 0xC0) == 0x80)
        --lead;
    if (lead > 0) {
        const auto first = static_cast<unsigned char>(shared[lead - 1]);
        const std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
        if (shared.size() - (lead - 1) < length)
            shared.resize(lead - 1);
    }
    if (shared.size() > word.size() && fits(shared)) {
        rl_completion_append_character = '\0';
        return matchArray(shared);
    }
    showMatches(matches);
    return nullptr;
}
}

void start(Setup setup)
{
    s_setup = std::move(setup);
    // Below the library's first growth, whatever is asked (see nextKey).
    s_setup.longestLine = std::min(s_setup.longestLine, kLibraryFirstGrowth - 4);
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
    s_afterEscape = false;
    s_longestHeld = 0;
    s_lineBytes = 0;
    rl_initialize();
    using_history();
    stifle_history(static_cast<int>(PromptHistory::kMaxLines));
    s_history = PromptHistory(s_setup.historyFile);
    for (const auto& line : s_history.lines())
        add_history(line.c_str());
    forgetOverlongHistory();
    s_lastAdded.clear();
    rl_attempted_completion_function = complete;
    // A screen text with spaces is offered in quotes: only a space ends a word.
    static char wordBreaks[] = " \t\n";
    rl_completer_word_break_characters = wordBreaks;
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
    // Taking the line away may have drawn the prompt on the new line already: draw it once,
    // from the line's start.
    std::fputs("\r", s_out);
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
    s_history = PromptHistory();
    rl_instream = stdin;
    rl_outstream = stdout;
    std::fclose(s_in);
    std::fclose(s_out);
    s_in = s_out = nullptr;
    s_setup = {};
}

}
