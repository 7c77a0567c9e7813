/*
 * Keeps the prompt's history in memory and on disk: the constructor reads the file once and
 * decodes it, add appends lines in memory, and save encodes the whole deque and writes it over the
 * file. The encoded form starts with kHeader, then one entry per line, with backslashes doubled
 * and blanks and control bytes as three-digit octal escapes. decoded reverses this through
 * unescaped, which also reads the library's caret and meta escapes. A file that could not be read
 * turns m_writable off, so save returns false for the rest of the run and the file stays as it
 * was.
 */
#include "device/PromptHistory.h"

#include "foundation/NSFileManager.h"
#include "foundation/NSLog.h"

#include <cstdio>
#include <string_view>

namespace {

// The first line a history file must have; decoded compares it byte for byte.
constexpr std::string_view kHeader = "_HiStOrY_V2_";

bool isOctal(char c)
{
    return c >= '0' && c <= '7';
}

// One entry as the editing library's escapes write it (its "vis" form), read back.
std::string unescaped(std::string_view line)
{
    std::string text;
    text.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        // A backslash that ends the line is kept as it is.
        if (line[i] != '\\' || i + 1 == line.size()) {
            text += line[i];
            continue;
        }
        const char next = line[i + 1];
        // Up to three octal digits make one byte, masked to eight bits: \040 gives 4*8+0 = 32, a
        // space, and \777 gives 511 & 0xFF = 255.
        if (isOctal(next)) {
            int value = 0;
            std::size_t digits = 0;
            while (digits < 3 && i + 1 + digits < line.size() && isOctal(line[i + 1 + digits]))
                value = value * 8 + (line[i + 1 + digits++] - '0');
            text += static_cast<char>(value & 0xFF);
            i += digits;
        } else if (next == '\\') {
            text += '\\';
            ++i;
        } else if (next == '^' && i + 2 < line.size()) {
            text += line[i + 2] == '?' ? '\x7F' : static_cast<char>(line[i + 2] & 0x1F);
            i += 2;
        } else if (next == 'M' && i + 3 < line.size() && (line[i + 2] == '-' || line[i + 2] == '^')) {
            const char base = line[i + 2] == '-' ? line[i + 3] : (line[i + 3] == '?' ? '\x7F' : static_cast<char>(line[i + 3] & 0x1F));
            text += static_cast<char>(static_cast<unsigned char>(base) | 0x80);
            i += 3;
        } else {
            text += '\\';
        }
    }
    return text;
}

} // namespace

PromptHistory::PromptHistory(std::string path)
    : m_path(std::move(path))
{
    // No path: the history lives only in memory, and save returns false.
    if (m_path.empty())
        return;
    NSErrorPtr error;
    auto contents = NSFileManager::defaultManager().contentsAtPath(m_path, kMaxFileBytes, &error);
    if (contents) {
        auto lines = decoded(*contents);
        // Read, and no history: the first line kept writes a history in its place.
        if (!lines)
            NSLog("prompt history: %@ is no history; starting empty", m_path);
        m_lines = lines.value_or(std::deque<std::string> {});
    } else if (error) {
        m_writable = false;
        NSLog("prompt history: %@ was not read (%@); it is left as it is, and this run's lines are not written to it",
            m_path, error->localizedDescription);
    }
}

void PromptHistory::add(const std::string& line)
{
    m_lines.push_back(line);
    // Duplicates are kept; past kMaxLines the oldest go first, so the deque holds the newest 1000.
    while (m_lines.size() > kMaxLines)
        m_lines.pop_front();
}

bool PromptHistory::save()
{
    if (m_path.empty() || !m_writable)
        return false;
    NSErrorPtr error;
    // Mode 0600: the file is readable and writable by its owner only.
    if (NSFileManager::defaultManager().createFileAtPath(m_path, encoded(m_lines), 0600, &error))
        return true;
    NSLog("prompt history not written to %@: %@; the file keeps what it held",
        m_path, error ? error->localizedDescription : std::string("unknown reason"));
    return false;
}

std::string PromptHistory::encoded(const std::deque<std::string>& lines)
{
    std::string out(kHeader);
    out += '\n';
    for (const auto& line : lines) {
        for (unsigned char c : line) {
            if (c == '\\') {
                out += "\\\\";
            } else if (c <= ' ' || c == 0x7F) {
                char escape[5];
                std::snprintf(escape, sizeof escape, "\\%03o", c);
                out += escape;
            } else {
                out += static_cast<char>(c);
            }
        }
        out += '\n';
    }
    return out;
}

std::optional<std::deque<std::string>> PromptHistory::decoded(const std::string& contents)
{
    std::deque<std::string> lines;
    if (contents.empty())
        return lines;
    std::string_view rest(contents);
    const auto firstEnd = rest.find('\n');
    // Without any line end, the whole contents must equal the header.
    if (rest.substr(0, firstEnd) != kHeader)
        return std::nullopt;
    rest = firstEnd == std::string_view::npos ? std::string_view() : rest.substr(firstEnd + 1);
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // Blank lines hold no entry and are skipped.
        if (line.empty())
            continue;
        lines.push_back(unescaped(line));
        // Trimmed while reading, so a long file keeps only its newest kMaxLines entries.
        if (lines.size() > kMaxLines)
            lines.pop_front();
    }
    return lines;
}
