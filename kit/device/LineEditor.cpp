// The line editor over libedit's readline interface, in its callback form: the device's run loop
// says when a key is waiting, so drawing and the application's work go on between keys.
// (Built outside the unity batches: the library's header defines short macros.)

#include "device/LineEditor.h"
#include "device/PromptHistory.h"

#include <algorithm>
#include <cerrno>
#include <cwchar>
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

// How long the line being typed has grown, in bytes: the library's own count is not kept up to
// date while keys come one at a time. Keys that take text away count back.
std::size_t s_lineBytes = 0;

int readCharacter(FILE* stream);

// The library takes what this returns as one whole character: a UTF-8 sequence is read whole
// and handed over as its code point (a malformed one as its bytes, one at a time).
int nextKey(FILE* stream)
{
    const int key = readCharacter(stream);
    if (key == 0x7F || key == 0x08 || key == 0x17)
        s_lineBytes = s_lineBytes > 0 ? s_lineBytes - 1 : 0;
    else if (key == kKillLine)
        s_lineBytes = 0;
    else if (key >= 0x20)
        s_lineBytes += key < 0x80 ? 1 : key < 0x800 ? 2 : key < 0x10000 ? 3 : 4;
    return key;
}

int readCharacter(FILE* stream)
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

// The history file, read at the start and written whole after each line kept.
PromptHistory s_history;

void writeHistoryFile()
{
    s_history.save();
}

void killLine()
{
    s_pending.insert(s_pendingAt, 1, kKillLine);
    rl_callback_read_char();
}

void lineDone(char* line)
{
    s_lineEnded = true;
    s_lineBytes = 0;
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
            s_history.add(*entry);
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
    if (!s_lineEnded && s_started && s_lineBytes > s_setup.longestLine) {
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

char** matchArray(const std::string& only)
{
    auto** array = static_cast<char**>(std::calloc(2, sizeof(char*)));
    if (array)
        array[0] = strdup(only.c_str());
    return array;
}

// How many columns the text takes on the terminal: a Chinese character two, a combining one none.
std::size_t displayWidth(const std::string& text)
{
    std::size_t width = 0;
    std::mbstate_t state {};
    const char* at = text.c_str();
    const char* end = at + text.size();
    while (at < end) {
        wchar_t character = 0;
        std::size_t used = std::mbrtowc(&character, at, static_cast<std::size_t>(end - at), &state);
        if (used == 0 || used > static_cast<std::size_t>(end - at)) {
            state = {};
            ++width;
            ++at;
            continue;
        }
        int columns = ::wcwidth(character);
        width += columns < 0 ? 1 : static_cast<std::size_t>(columns);
        at += used;
    }
    return width;
}

// The matches in columns as wide as the widest shown, then the prompt again with the line.
void showMatches(const std::vector<std::string>& matches)
{
    std::size_t widest = 0;
    for (auto& match : matches)
        widest = std::max(widest, displayWidth(match));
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
                list += std::string(columnWidth - displayWidth(matches[index]), ' ');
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

char** complete(const char* text, int start, int /*end*/)
{
    rl_attempted_completion_over = 1;
    rl_completion_append_character = ' ';
    const std::string word = text;
    std::optional<std::vector<std::string>> words;
    if (s_setup.completions)
        words = s_setup.completions(start == 0, std::string(rl_line_buffer ? rl_line_buffer : "", static_cast<size_t>(start)));
    const std::vector<std::string> candidates = words ? std::move(*words) : fileNames(word);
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
    if (shared.size() > word.size()) {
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
    stifle_history(static_cast<int>(PromptHistory::kMaxLines));
    s_history = PromptHistory(s_setup.historyFile);
    for (const auto& line : s_history.lines())
        add_history(line.c_str());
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
