#include "foundation/UIDevice.h"

#include <sys/utsname.h>

UIDevice& UIDevice::currentDevice()
{
    static UIDevice device;
    return device;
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
