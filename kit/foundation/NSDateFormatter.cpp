/*
 * Formats a time point by a pattern that setDateFormat compiles once into a list of fields. Runs
 * of one known letter become a field with its count, and everything else is gathered into literal
 * fields. stringFromDate() converts the time to local broken-down time, then walks that list,
 * padding numbers and spelling months in English.
 */
#include "foundation/NSDateFormatter.h"

#include <array>
#include <cstring>
#include <ctime>

namespace {

bool isPatternLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isKnownField(char c)
{
    // This is only called after isPatternLetter(), because strchr would also find the terminating
    // NUL and take a NUL character in the pattern for a field.
    return std::strchr("yMdHhmsSa", c) != nullptr;
}

void appendNumber(std::string& out, long value, int minDigits)
{
    // Padding comes after the sign, so -5 with 3 digits gives "-005"; more digits than asked are
    // all kept.
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (value < 0)
        out.push_back('-');
    if (static_cast<int>(digits.size()) < minDigits)
        out.append(minDigits - digits.size(), '0');
    out.append(digits);
}

constexpr std::array<const char*, 12> kMonthNames { "January", "February", "March", "April", "May", "June", "July",
    "August", "September", "October", "November", "December" };

} // namespace

void NSDateFormatter::setDateFormat(const std::string& format)
{
    m_dateFormat = format;
    m_fields.clear();
    // Returns the last field when it is literal and otherwise appends one, so adjacent literal
    // text merges: "yyyy-MM-dd" compiles to y×4, "-", M×2, "-", d×2.
    auto literal = [this]() -> std::string& {
        if (m_fields.empty() || m_fields.back().letter != 0)
            m_fields.push_back({});
        return m_fields.back().literal;
    };
    for (size_t i = 0; i < format.size();) {
        char c = format[i];
        if (c == '\'') {
            if (i + 1 < format.size() && format[i + 1] == '\'') {
                literal().push_back('\'');
                i += 2;
                continue;
            }
            // Quoted text runs to the next lone quote (or the end); '' inside is one quote.
            size_t j = i + 1;
            while (j < format.size()) {
                if (format[j] == '\'') {
                    if (j + 1 < format.size() && format[j + 1] == '\'') {
                        literal().push_back('\'');
                        j += 2;
                        continue;
                    }
                    break;
                }
                literal().push_back(format[j]);
                ++j;
            }
            // With an unclosed quote j stops at the end, so i passes the end and parsing stops
            // with the quoted text kept.
            i = j + 1;
            continue;
        }
        // Letters outside yMdHhmsSa, such as z, are copied as literal text.
        if (isPatternLetter(c) && isKnownField(c)) {
            size_t j = i;
            while (j < format.size() && format[j] == c)
                ++j;
            m_fields.push_back({ c, static_cast<int>(j - i), {} });
            i = j;
            continue;
        }
        literal().push_back(c);
        ++i;
    }
}

std::string NSDateFormatter::stringFromDate(std::chrono::system_clock::time_point date) const
{
    using namespace std::chrono;
    // Whole seconds rounded down, so times before 1970 keep a fraction in [0, 1).
    auto seconds = floor<std::chrono::seconds>(date);
    // Because of the floor above, this is always from 0 to 999999999.
    long nanos = static_cast<long>(duration_cast<nanoseconds>(date - seconds).count());
    std::time_t t = static_cast<std::time_t>(seconds.time_since_epoch().count());
    std::tm tm {};
    // A time that localtime_r can't convert gives an empty string.
    if (!localtime_r(&t, &tm))
        return {};

    std::string out;
    out.reserve(m_dateFormat.size() + 8);
    for (const Field& f : m_fields) {
        switch (f.letter) {
        case 0:
            out.append(f.literal);
            break;
        case 'y':
            if (f.count == 2)
                appendNumber(out, (tm.tm_year + 1900) % 100, 2);
            else
                appendNumber(out, tm.tm_year + 1900, f.count);
            break;
        case 'M':
            if (f.count >= 4)
                out.append(kMonthNames[tm.tm_mon]);
            else if (f.count == 3)
                out.append(kMonthNames[tm.tm_mon], 3);
            else
                appendNumber(out, tm.tm_mon + 1, f.count);
            break;
        case 'd':
            appendNumber(out, tm.tm_mday, f.count);
            break;
        case 'H':
            appendNumber(out, tm.tm_hour, f.count);
            break;
        case 'h':
            // Midnight and noon read 12: hour 0 gives 12, and hour 13 gives 1.
            appendNumber(out, tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12, f.count);
            break;
        case 'm':
            appendNumber(out, tm.tm_min, f.count);
            break;
        case 's':
            appendNumber(out, tm.tm_sec, f.count);
            break;
        case 'S': {
            // As many digits of the fraction as letters; beyond nanoseconds, zeros.
            std::string digits = std::to_string(nanos);
            // The fraction is first zero-padded to nine digits: 5 ms becomes "005000000", so SSS
            // gives "005".
            digits.insert(0, 9 - digits.size(), '0');
            if (f.count <= 9)
                out.append(digits, 0, f.count);
            else
                out.append(digits).append(f.count - 9, '0');
            break;
        }
        case 'a':
            out.append(tm.tm_hour < 12 ? "AM" : "PM");
            break;
        }
    }
    return out;
}
