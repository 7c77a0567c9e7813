// The line editor over libedit's readline interface, in its callback form: the device's run loop
// says when a key is waiting, so drawing and the application's work go on between keys.
// (Built outside the unity batches: the library's header defines short macros.)

#include "device/LineEditor.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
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

void lineDone(char* line)
{
    s_lineEnded = true;
    std::optional<std::string> text;
    if (line) {
        text = line;
        std::free(line);
        // Kept in the order typed, once per run of the same line.
        if (!text->empty() && *text != s_lastAdded) {
            add_history(text->c_str());
            s_lastAdded = *text;
            if (!s_setup.historyFile.empty())
                write_history(s_setup.historyFile.c_str());
        }
    }
    if (s_setup.onLine)
        s_setup.onLine(text);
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
    s_lineEnded = false;
    rl_callback_read_char();
    // The library leaves the terminal as it was for the command (echoing whole lines) until the
    // next key; the prompt and the editing mode come back at once instead.
    if (s_lineEnded && s_started && (!s_setup.wantsMore || s_setup.wantsMore()))
        rl_callback_handler_install(s_setup.prompt.c_str(), lineDone);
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
    // The library replaces a line only with some text: one space, then taken away.
    rl_replace_line(" ", 0);
    rl_delete_text(0, 1);
    rl_forced_update_display();
    std::fflush(s_out);
}

void stop()
{
    if (!s_started)
        return;
    s_started = false;
    rl_callback_handler_remove();
    if (!s_setup.historyFile.empty())
        write_history(s_setup.historyFile.c_str());
    rl_instream = stdin;
    rl_outstream = stdout;
    std::fclose(s_in);
    std::fclose(s_out);
    s_in = s_out = nullptr;
    s_setup = {};
}

}
