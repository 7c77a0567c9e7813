/*
 * Holds the process's one device record, reads a number from its version text, and falls back to
 * uname for the machine field.
 */
#include "foundation/UIDevice.h"

#include <cctype>
#include <charconv>
#include <sys/utsname.h>

UIDevice& UIDevice::currentDevice()
{
    static UIDevice device;
    return device;
}

double UIDevice::systemVersionNumber() const
{
    const char* begin = m_systemVersion.data();
    const char* end = begin + m_systemVersion.size();
    while (begin != end && std::isspace(static_cast<unsigned char>(*begin)))
        ++begin;
    if (begin != end && *begin == '+')
        ++begin;
    double value = 0;
    // from_chars stops at the first character it cannot use, so "8.1.2" gives 8.1; it refuses a
    // leading plus, which was skipped above.
    if (std::from_chars(begin, end, value, std::chars_format::general).ec != std::errc())
        return 0;
    return value;
}

std::optional<std::string> UIDevice::machine() const
{
    if (m_machine)
        return m_machine;
    utsname info {};
    if (uname(&info) != 0)
        return std::nullopt;
    return std::string(info.machine);
}

void UIDevice::reset()
{
    *this = UIDevice();
}
