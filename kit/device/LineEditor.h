#pragma once
// The prompt of a person at a terminal: a line editor (arrow keys, history kept in a file,
// completion) fed one character at a time by the device's run loop, so that the screen can be
// drawn again while a line is half typed and the prompt comes back with that text.
//
// One editor at a time: the editing library behind it keeps its state process-wide.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace LineEditor {

struct Setup {
    int inputFd { 0 };
    int outputFd { 1 };
    std::string prompt { "> " };
    std::string historyFile; // empty: no history kept
    // A whole line, or absent at the end of input (Ctrl-D on an empty line).
    std::function<void(std::optional<std::string>)> onLine;
    // The words that complete the word being typed: `first` when it is the line's first word.
    // Absent: complete file names.
    std::function<std::optional<std::vector<std::string>>(bool first, const std::string& line)> completions;
    // Asked after each line: false once no more lines are wanted (no prompt is shown again).
    std::function<bool()> wantsMore;
    // The longest line taken, in bytes, as the editing library holds it (however it was typed,
    // recalled or completed): a longer one is refused with `tooLongMessage` and what is typed
    // after it up to the end of the line is dropped. At most 1016: the library breaks on longer
    // lines (LineEditor.cpp).
    std::size_t longestLine { 1000 };
    std::string tooLongMessage;
    // How a line is kept in the history (a secret in it masked), or absent: not kept.
    std::function<std::optional<std::string>(const std::string&)> historyEntry;
};

// Shows the prompt and puts the terminal in editing mode.
void start(Setup setup);
// Input is ready: reads what the person typed (one key) and acts on it.
void readKey();
// Keys typed while a command ran: the editor takes them as typed, before any it reads itself.
void typeAhead(const std::string& keys);
// Clears the prompt line so that other output can take its place ...
void hide();
// ... and draws the prompt again below it, with what was typed so far and the cursor where it was.
void restore();
// Ctrl-C at the prompt: the half-typed line goes and a fresh prompt shows.
void discardLine();
// Restores the terminal and writes the history.
void stop();

}
