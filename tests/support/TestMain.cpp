#include "foundation/RunLoop.h"

#include <gtest/gtest.h>

// Every test program runs on a virtual clock: tests move time forward explicitly.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    RunLoop::main().adoptCurrentThread();
    RunLoop::main().setVirtualClock(true);
    return RUN_ALL_TESTS();
}
