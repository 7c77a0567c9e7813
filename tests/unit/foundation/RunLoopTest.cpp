#include "KitTest.h"
#include "HangGuard.h"
#include "foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

struct RunLoopTest : KitTest {
    RunLoop& loop = RunLoop::main();
    std::vector<std::string> order;
};

TEST_F(RunLoopTest, AsyncRunsAfterTheCurrentTurnInPostingOrder)
{
    loop.async([&] {
        order.push_back("a");
        loop.async([&] { order.push_back("c"); });
    });
    loop.async([&] { order.push_back("b"); });
    EXPECT_TRUE(order.empty());
    loop.runPending();
    EXPECT_EQ(order, (std::vector<std::string> { "a", "b", "c" }));
}

TEST_F(RunLoopTest, TimersFireInTimeOrderAtTheirOwnVirtualTime)
{
    std::vector<double> firedAt;
    loop.after(3.0, [&] { order.push_back("3s"); firedAt.push_back(loop.now()); });
    loop.after(0.5, [&] { order.push_back("0.5s"); firedAt.push_back(loop.now()); });
    loop.after(0.5, [&] { order.push_back("0.5s-second"); });
    loop.advance(0.4);
    EXPECT_TRUE(order.empty());
    loop.advance(3.0);
    EXPECT_EQ(order, (std::vector<std::string> { "0.5s", "0.5s-second", "3s" }));
    EXPECT_EQ(firedAt, (std::vector<double> { 0.5, 3.0 }));
    EXPECT_DOUBLE_EQ(loop.now(), 3.4);
}

TEST_F(RunLoopTest, RepeatingTimerFiresUntilCancelledAndCancelledTimersNeverFire)
{
    int ticks = 0;
    RunLoop::TimerId repeating = loop.schedule(1.0, true, [&] { ++ticks; });
    RunLoop::TimerId once = loop.after(2.0, [&] { order.push_back("never"); });
    loop.cancel(once);
    loop.advance(3.5);
    EXPECT_EQ(ticks, 3);
    loop.cancel(repeating);
    loop.advance(5);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(order.empty());
}

TEST_F(RunLoopTest, PostsFromOtherThreadsWakeTheLoopAndRunOnTheMainThread)
{
    bool ranOnMain = false;
    bool done = false;
    std::thread worker([&] {
        loop.post([&] {
            ranOnMain = loop.isMainThread();
            done = true;
        });
    });
    EXPECT_TRUE(loop.waitUntil([&] { return done; }, kHangGuardSeconds));
    worker.join();
    EXPECT_TRUE(ranOnMain);
}

TEST_F(RunLoopTest, WaitUntilGivesUpAfterItsWallTimeWithoutFiringVirtualTimers)
{
    bool fired = false;
    loop.after(1.0, [&] { fired = true; });
    EXPECT_FALSE(loop.waitUntil([&] { return fired; }, 0.05));
    EXPECT_FALSE(fired);
}

TEST_F(RunLoopTest, RecordsHowManyTasksRanAndTheLongest)
{
    loop.async([] { });
    loop.async([] { });
    loop.runPending();
    EXPECT_EQ(loop.stats().taskCount, 2u);
    EXPECT_GE(loop.stats().longestTaskSeconds, 0.0);
}

}
