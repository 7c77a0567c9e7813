/*
 * Writes one console log line to stderr: the format's "%@" conversions are rewritten to "%s", the
 * message is formatted at its exact length, and a prefix of local time with milliseconds, process
 * name, process id and thread id goes in front. NSLogFormat gathers the variadic arguments and
 * hands them to NSLogv, which does all the work.
 */
#include "foundation/NSLog.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include <unistd.h>
#include <sys/syscall.h>

namespace {

// "%@" becomes "%s"; every other conversion is left to vsnprintf.
std::string printfFormat(const char* format)
{
    std::string out;
    for (const char* p = format; *p; ++p) {
        out += *p;
        if (*p != '%')
            continue;
        ++p;
        // Flags, width, precision and length modifiers are copied as they are, so that the
        // conversion letter itself is what gets checked: for "%-10@" the copied text is "%-10" and
        // then 's'.
        while (*p && std::string_view("-+ #0123456789.*hlLqjzt'").find(*p) != std::string_view::npos)
            out += *p++;
        // A format that ends in a lone "%" or in modifiers stops here rather than reading past the
        // terminator.
        if (!*p)
            break;
        out += (*p == '@') ? 's' : *p;
    }
    return out;
}

std::string prefix()
{
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm {};
    localtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
    char line[160];
    std::snprintf(line, sizeof line, "%s.%03d %s[%d:%ld] ", stamp, static_cast<int>(ms),
        program_invocation_short_name, static_cast<int>(getpid()), static_cast<long>(syscall(SYS_gettid)));
    return line;
}

} // namespace

void NSLogv(const char* format, va_list args)
{
    if (!format)
        return;
    const std::string fmt = printfFormat(format);
    va_list copy;
    // The measuring pass consumes a copy, so `args` is still unread for the second vsnprintf that
    // fills the buffer.
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, fmt.c_str(), copy);
    va_end(copy);
    if (length < 0)
        return;
    std::vector<char> message(static_cast<size_t>(length) + 1);
    std::vsnprintf(message.data(), message.size(), fmt.c_str(), args);
    std::string line = prefix();
    line.append(message.data(), static_cast<size_t>(length));
    if (line.empty() || line.back() != '\n')
        line += '\n';
    const char* p = line.data();
    size_t left = line.size();
    // Loops because write may take only part of the line; an interrupted call is retried, and any
    // other failure or a zero write drops the rest.
    while (left > 0) {
        ssize_t n = ::write(STDERR_FILENO, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        p += n;
        left -= static_cast<size_t>(n);
    }
}

void NSLogFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    NSLogv(format, args);
    va_end(args);
}
