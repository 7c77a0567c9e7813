/*
 * Checks how the reachability service turns a list of network interfaces into a status, and how
 * its monitor reports that status over time. A table-driven test feeds interface lists straight to
 * the static classifier. The fixture instead swaps the monitor's interface source for a member
 * vector it can rewrite, and drives time with the main run loop's advance, so each poll reads
 * whatever the vector holds at that moment. The last test uses the shared manager with the
 * machine's real interfaces, so it can only bound the status it reports.
 */
#include "KitTest.h"
#include "services/http/Reachability.h"

#include <gtest/gtest.h>

namespace {

TEST(ReachabilityTest, StatusFromInterfaces)
{
    struct Case {
        const char* name;
        std::vector<NetworkInterface> interfaces;
        ReachabilityStatus expected;
    };
    // Per the table, these give not reachable: an empty list, a loopback entry alone, or a
    // non-loopback entry whose first or last flag is false. A modem-style name alone gives WWAN.
    // Any other usable interface counts as Wi-Fi, which wins when both kinds are present, as in
    // "modem and wireless".
    const Case cases[] = {
        { "nothing", {}, ReachabilityStatusNotReachable },
        { "loopback only", { { "lo", true, true, true } }, ReachabilityStatusNotReachable },
        { "wired up without address", { { "eth0", true, false, false } }, ReachabilityStatusNotReachable },
        { "wired down", { { "eth0", false, false, true } }, ReachabilityStatusNotReachable },
        { "wireless", { { "lo", true, true, true }, { "wlan0", true, false, true } }, ReachabilityStatusReachableViaWiFi },
        { "wired counts as Wi-Fi", { { "eth0", true, false, true } }, ReachabilityStatusReachableViaWiFi },
        { "modem only", { { "wwan0", true, false, true } }, ReachabilityStatusReachableViaWWAN },
        { "modem and wireless", { { "ppp0", true, false, true }, { "wlp2s0", true, false, true } }, ReachabilityStatusReachableViaWiFi },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Reachability::statusForInterfaces(c.interfaces), c.expected) << c.name;
}

struct ReachabilityMonitorTest : KitTest {
    void SetUp() override
    {
        KitTest::SetUp();
        // The lambda captures this, so each poll returns a copy of the member vector as it stands
        // at that poll; tests rewrite interfaces between advance calls to stage changes.
        monitor->setInterfaceSource([this] { return interfaces; });
        monitor->setReachabilityStatusChangeBlock([this](ReachabilityStatus status) {
            // Each status must arrive on the main thread; recording into seen lets tests check
            // both the order and the count of announcements.
            EXPECT_TRUE(RunLoop::main().isMainThread());
            seen.push_back(status);
        });
    }
    void TearDown() override
    {
        // Stopping here keeps a later poll from calling lambdas that capture this fixture after it
        // is gone.
        monitor->stopMonitoring();
        KitTest::TearDown();
    }

    std::shared_ptr<Reachability> monitor = Reachability::manager();
    // Starts as loopback plus wlan0, which the table above classifies as Wi-Fi.
    std::vector<NetworkInterface> interfaces { { "lo", true, true, true }, { "wlan0", true, false, true } };
    std::vector<ReachabilityStatus> seen;
};

TEST_F(ReachabilityMonitorTest, AnnouncesAtStartThenOnlyChanges)
{
    monitor->startMonitoring();
    EXPECT_TRUE(seen.empty()) << "the first status comes after the current turn";
    // runPending drains the posted first announcement without moving time forward.
    RunLoop::main().runPending();
    EXPECT_EQ(seen, (std::vector { ReachabilityStatusReachableViaWiFi }));
    EXPECT_TRUE(monitor->isReachable());

    // Three polls over an unchanged list add nothing, since only changes are announced.
    RunLoop::main().advance(Reachability::pollInterval * 3);
    EXPECT_EQ(seen.size(), 1u);

    // Each advance of one interval runs one poll: loopback only gives NotReachable, then wwan0
    // gives WWAN, making the three-entry history checked below.
    interfaces = { { "lo", true, true, true } };
    RunLoop::main().advance(Reachability::pollInterval);
    interfaces = { { "wwan0", true, false, true } };
    RunLoop::main().advance(Reachability::pollInterval);
    EXPECT_EQ(seen, (std::vector { ReachabilityStatusReachableViaWiFi, ReachabilityStatusNotReachable, ReachabilityStatusReachableViaWWAN }));
    EXPECT_EQ(monitor->networkReachabilityStatus(), ReachabilityStatusReachableViaWWAN);

    monitor->stopMonitoring();
    // After stopping, emptying the list and advancing two intervals must report nothing new.
    interfaces = {};
    RunLoop::main().advance(Reachability::pollInterval * 2);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_FALSE(monitor->isMonitoring());
}

TEST_F(ReachabilityMonitorTest, TheMachinesOwnInterfacesGiveOneStatusAtStart)
{
    // sharedManager returns the same instance on each call, unlike the fixture's own monitor.
    auto shared = Reachability::sharedManager();
    EXPECT_EQ(shared, Reachability::sharedManager());
    std::vector<ReachabilityStatus> statuses;
    shared->setReachabilityStatusChangeBlock([&](ReachabilityStatus status) { statuses.push_back(status); });
    shared->startMonitoring();
    RunLoop::main().runPending();
    shared->stopMonitoring();
    // Clearing the block keeps the shared manager from calling into the local statuses vector
    // after this test ends.
    shared->setReachabilityStatusChangeBlock(nullptr);
    ASSERT_EQ(statuses.size(), 1u);
    // Real interfaces vary by machine, so only the range from NotReachable to ReachableViaWiFi is
    // checked, which relies on the enum's order.
    EXPECT_GE(statuses[0], ReachabilityStatusNotReachable);
    EXPECT_LE(statuses[0], ReachabilityStatusReachableViaWiFi);
}

}
