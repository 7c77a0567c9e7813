#pragma once
// Lines read from a script, standard input or the terminal are bounded where they enter: a
// longer one is refused with one message, never grown without end (a script of /dev/zero, a
// stdin that never ends its line).

#include <cstddef>
#include <istream>
#include <string>

namespace LineReading {

// The longest line the device takes, in bytes, without its line end.
constexpr std::size_t kLongestLine = 64 * 1024;
// At a terminal, where the line editor holds the line, measured as it holds it: the editing
// library writes through a stale pointer once a line's bytes outgrow the buffer it starts with
// (1,020 bytes), so a typed line stops before that (LineEditor.cpp).
constexpr std::size_t kLongestTypedLine = 1000;

inline std::string tooLongMessage(std::size_t longest = kLongestLine)
{
    return "the line is longer than " + std::to_string(longest) + " bytes, the longest the device takes: it is not run";
}

enum class Outcome { Line, TooLong, End };

// The next line into `line` (its end taken away). TooLong: `line` holds its first kLongestLine
// bytes and the rest is still to be read (dropRestOfLine). End: nothing was left to read.
inline Outcome readLine(std::istream& in, std::string& line)
{
    line.clear();
    auto* buffer = in.rdbuf();
    if (!buffer || !in.good()) {
        in.setstate(std::ios::eofbit | std::ios::failbit);
        return Outcome::End;
    }
    for (bool any = false;; any = true) {
        const auto c = buffer->sbumpc();
        if (std::istream::traits_type::eq_int_type(c, std::istream::traits_type::eof())) {
            in.setstate(any ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
            return any ? Outcome::Line : Outcome::End;
        }
        if (c == '\n')
            return Outcome::Line;
        if (line.size() == kLongestLine)
            return Outcome::TooLong;
        line += std::istream::traits_type::to_char_type(c);
    }
}

// Reads up to the end of the line (or of the input) and keeps nothing of it.
inline void dropRestOfLine(std::istream& in)
{
    auto* buffer = in.rdbuf();
    for (auto c = buffer->sbumpc(); !std::istream::traits_type::eq_int_type(c, std::istream::traits_type::eof()); c = buffer->sbumpc()) {
        if (c == '\n')
            return;
    }
    in.setstate(std::ios::eofbit);
}

}
