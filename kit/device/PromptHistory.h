#pragma once
// The prompt's history file: the lines a person typed, oldest first, kept between runs. It is
// read through the kit's bounded read of regular files (a FIFO, a device or an outsize file in
// its place is refused, not waited on or read without end) and written whole through a
// temporary file that takes its place only once it is complete and on the disk. A file that is
// there but was not read is never written over, and a write that fails leaves the old file;
// both are logged with the reason.
//
// The file's layout is the editing library's own ("_HiStOrY_V2_", then one line per entry with
// blanks, backslashes and control characters written as escapes), so older files read as before.

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

class PromptHistory {
public:
    // The most lines kept, and the largest file read.
    static constexpr std::size_t kMaxLines = 1000;
    static constexpr std::size_t kMaxFileBytes = 16u << 20;

    // Reads `path` (empty: no file, nothing kept on disk).
    explicit PromptHistory(std::string path = {});

    const std::deque<std::string>& lines() const { return m_lines; }
    // False once the file was found but not read: this run's lines are then not written to it.
    bool writable() const { return m_writable; }

    // Keeps a line (the oldest goes past kMaxLines).
    void add(const std::string& line);
    // Writes the whole history; false (logged, with the reason) when it was not written.
    bool save();

    static std::string encoded(const std::deque<std::string>& lines);
    // Absent for contents that are no history (no "_HiStOrY_V2_" first line), as the editing
    // library reads them; an empty file is an empty history.
    static std::optional<std::deque<std::string>> decoded(const std::string& contents);

private:
    std::string m_path;
    std::deque<std::string> m_lines;
    bool m_writable { true };
};
