#include "KitTest.h"
#include "services/http/AFNetworkReachabilityManager.h"

#include <gtest/gtest.h>

namespace {

TEST(AFNetworkReachabilityManagerTest, StatusFromInterfaces)
{
    struct Case {
        const char* name;
        std::vector<NetworkInterface> interfaces;
        AFNetworkReachabilityStatus expected;
    };
    const Case cases[] = {
        { "nothing", {}, AFNetworkReachabilityStatusNotReachable },
        { "loopback only", { { "lo", true, true, true } }, AFNetworkReachabilityStatusNotReachable },
        { "wired up without address", { { "eth0", true, false, false } }, AFNetworkReachabilityStatusNotReachable },
        { "wired down", { { "eth0", false, false, true } }, AFNetworkReachabilityStatusNotReachable },
        { "wireless", { { "lo", true, true, true }, { "wlan0", true, false, true } }, AFNetworkReachabilityStatusReachableViaWiFi },
        { "wired counts as Wi-Fi", { { "eth0", true, false, true } }, AFNetworkReachabilityStatusReachableViaWiFi },
        { "modem only", { { "wwan0", true, false, true } }, AFNetworkReachabilityStatusReachableViaWWAN },
        { "modem and wireless", { { "ppp0", true, false, true }, { "wlp2s0", true, false, true } }, AFNetworkReachabilityStatusReachableViaWiFi },
    };
    for (const auto& c : cases)
        EXPECT_EQ(AFNetworkReachabilityManager::statusForInterfaces(c.interfaces), c.expected) << c.name;
}

struct AFNetworkReachabilityMonitorTest : KitTest {
    void SetUp() override
    {
        KitTest::SetUp();
        monitor->setInterfaceSource([this] { return interfaces; });
        monitor->setReachabilityStatusChangeBlock([this](AFNetworkReachabilityStatus status) {
            EXPECT_TRUE(RunLoop::main().isMainThread());
            seen.push_back(status);
        });
    }
    void TearDown() override
    {
        monitor->stopMonitoring();
        KitTest::TearDown();
    }

    std::shared_ptr<AFNetworkReachabilityManager> monitor = AFNetworkReachabilityManager::manager();
    std::vector<NetworkInterface> interfaces { { "lo", true, true, true }, { "wlan0", true, false, true } };
    std::vector<AFNetworkReachabilityStatus> seen;
};

TEST_F(AFNetworkReachabilityMonitorTest, AnnouncesAtStartThenOnlyChanges)
{
    monitor->startMonitoring();
    EXPECT_TRUE(seen.empty()) << "the first status comes after the current turn";
    RunLoop::main().runPending();
    EXPECT_EQ(seen, (std::vector { AFNetworkReachabilityStatusReachableViaWiFi }));
    EXPECT_TRUE(monitor->isReachable());

    RunLoop::main().advance(AFNetworkReachabilityManager::pollInterval * 3);
    EXPECT_EQ(seen.size(), 1u);

    interfaces = { { "lo", true, true, true } };
    RunLoop::main().advance(AFNetworkReachabilityManager::pollInterval);
    interfaces = { { "wwan0", true, false, true } };
    RunLoop::main().advance(AFNetworkReachabilityManager::pollInterval);
    EXPECT_EQ(seen, (std::vector { AFNetworkReachabilityStatusReachableViaWiFi, AFNetworkReachabilityStatusNotReachable, AFNetworkReachabilityStatusReachableViaWWAN }));
    EXPECT_EQ(monitor->networkReachabilityStatus(), AFNetworkReachabilityStatusReachableViaWWAN);

    monitor->stopMonitoring();
    interfaces = {};
    RunLoop::main().advance(AFNetworkReachabilityManager::pollInterval * 2);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_FALSE(monitor->isMonitoring());
}

TEST_F(AFNetworkReachabilityMonitorTest, TheMachinesOwnInterfacesGiveOneStatusAtStart)
{
    auto shared = AFNetworkReachabilityManager::sharedManager();
    EXPECT_EQ(shared, AFNetworkReachabilityManager::sharedManager());
    std::vector<AFNetworkReachabilityStatus> statuses;
    shared->setReachabilityStatusChangeBlock([&](AFNetworkReachabilityStatus status) { statuses.push_back(status); });
    shared->startMonitoring();
    RunLoop::main().runPending();
    shared->stopMonitoring();
    shared->setReachabilityStatusChangeBlock(nullptr);
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_GE(statuses[0], AFNetworkReachabilityStatusNotReachable);
    EXPECT_LE(statuses[0], AFNetworkReachabilityStatusReachableViaWiFi);
}

}
