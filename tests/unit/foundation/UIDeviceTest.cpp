#include "KitTest.h"

#include "foundation/UIDevice.h"

#include <gtest/gtest.h>

namespace {

using UIDeviceTest = KitTest;

TEST_F(UIDeviceTest, TheSystemVersionReadsAsItsLeadingNumber)
{
    struct Case {
        const char* version;
        double number;
    };
    const Case cases[] = {
        { "8.1.2", 8.1 }, { "8", 8 }, { "10.3", 10.3 }, { " 9.0", 9 }, { "+8.0", 8 }, { "7.9beta", 7.9 },
        { "", 0 }, { "iOS 8", 0 }, { "0x9", 0 },
    };
    for (const auto& c : cases) {
        UIDevice::currentDevice().setSystemVersion(c.version);
        EXPECT_DOUBLE_EQ(UIDevice::currentDevice().systemVersionNumber(), c.number) << '"' << c.version << '"';
    }
}

} // namespace
