/*
 * Checks QvMapService, which starts locating, logs each position it receives and asks for the
 * address of its first position, logging the outcome. The service is the delegate of both its
 * location service and its reverse geocoder. After the first fix it stops locating and sets
 * isGeoCurrentCity; from then on, later fixes are only logged. Each test prepares
 * LocationSimulator before creating the service, drives delivery with RunLoop::main().runPending()
 * and compares the memory log through loggedLines(). The last test calls QvMapService::instance()
 * from several threads at once.
 */
#include "LoggedKitTest.h"
#include "QvKit/Map/QvMapService.h"
#include "foundation/RunLoop.h"
#include "foundation/UIDevice.h"
#include "services/location/LocationSimulator.h"
#include "services/log/Log.h"
#include "services/log/MemoryLogSink.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

struct QvMapServiceTest : LoggedKitTest {
    // Makes a fresh service and starts it. Locating begins at once, before any runPending, as the
    // first test checks.
    std::shared_ptr<QvMapService> started()
    {
        auto service = QvMapService::make();
        service->initLocationService();
        return service;
    }
};

TEST_F(QvMapServiceTest, TheFirstPositionIsLoggedAndItsAddressAskedForAndLogged)
{
    LocationSimulator::setPosition(CLLocationCoordinate2DMake(39.9087, 116.3975));
    auto service = started();
    // Locating is already running before the main queue is first run.
    EXPECT_TRUE(service->locService()->isLocating());
    EXPECT_EQ(service->locService()->delegate(), service);
    EXPECT_EQ(service->geocodesearch()->delegate(), service);

    RunLoop::main().runPending();
    // After one run the first fix has been logged, the address asked for and answered, and
    // locating stopped.
    EXPECT_TRUE(service->isGeoCurrentCity());
    EXPECT_FALSE(service->locService()->isLocating());
    EXPECT_EQ(LocationSimulator::reverseGeoCodeRequests(), (std::vector { CLLocationCoordinate2DMake(39.9087, 116.3975) }));
    // The second line says the request was sent. The address and city lines follow only when the
    // search finds a place.
    EXPECT_EQ(loggedLines(), (std::vector<std::string> { "didUpdateUserLocation lat 39.908700,long 116.397500", "反geo检索发送成功",
                            "北京市东城区东长安街1号", "北京市" }));
}

TEST_F(QvMapServiceTest, APositionOutsideTheNorthEastAsksForTheAddressOfZeroZeroAndItsNotFoundLogsNothing)
{
    struct Case {
        const char* name;
        CLLocationCoordinate2D position;
        const char* line;
    };
    const Case cases[] = {
        { "southern hemisphere", { -33.8688, 151.2093 }, "didUpdateUserLocation lat -33.868800,long 151.209300" },
        { "western hemisphere", { 40.7128, -74.0060 }, "didUpdateUserLocation lat 40.712800,long -74.006000" },
        { "on the equator", { 0, 116.3975 }, "didUpdateUserLocation lat 0.000000,long 116.397500" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting the simulator and clearing the log for each case keeps one case's request and
        // lines out of the next.
        LocationSimulator::reset();
        memory->clear();
        LocationSimulator::setPosition(c.position);
        auto service = started();
        RunLoop::main().runPending();
        // A latitude or longitude at or below zero turns the request into one for (0, 0); the
        // equator case, with latitude 0, shows this. That point is not found, so no address line
        // follows.
        EXPECT_EQ(LocationSimulator::reverseGeoCodeRequests(), (std::vector { CLLocationCoordinate2DMake(0, 0) }));
        // The flag is set once the request is sent, whether or not an address comes back.
        EXPECT_TRUE(service->isGeoCurrentCity());
        EXPECT_EQ(loggedLines(), (std::vector<std::string> { c.line, "反geo检索发送成功" }));
    }
}

TEST_F(QvMapServiceTest, ALaterUpdateLogsThePositionButAsksForNoAddress)
{
    auto service = started();
    RunLoop::main().runPending();
    // No position is set yet, so nothing is delivered and nothing is logged.
    EXPECT_TRUE(loggedLines().empty()); // no fix yet: the service waits

    LocationSimulator::setPosition(CLLocationCoordinate2DMake(31.2397, 121.4900));
    RunLoop::main().runPending();
    // A later one-shot locate delivers the new fix, which is logged, but the count of address
    // requests stays at one.
    service->startOnceLocation();
    LocationSimulator::setPosition(CLLocationCoordinate2DMake(22.5431, 114.0579));
    RunLoop::main().runPending();

    EXPECT_EQ(LocationSimulator::reverseGeoCodeRequests().size(), 1u);
    EXPECT_FALSE(service->locService()->isLocating());
    EXPECT_EQ(loggedLines(), (std::vector<std::string> { "didUpdateUserLocation lat 31.239700,long 121.490000", "反geo检索发送成功",
                            "上海市黄浦区中山东一路1号", "上海市", "didUpdateUserLocation lat 22.543100,long 114.057900" }));
}

TEST_F(QvMapServiceTest, ARefusedRequestIsLoggedAndNeverRepeated)
{
    // The refused request is logged as a failed send and still sets isGeoCurrentCity.
    LocationSimulator::setSearchServiceAvailable(false);
    LocationSimulator::setPosition(CLLocationCoordinate2DMake(39.9087, 116.3975));
    auto service = started();
    RunLoop::main().runPending();
    EXPECT_TRUE(service->isGeoCurrentCity());

    LocationSimulator::setSearchServiceAvailable(true);
    service->startOnceLocation();
    RunLoop::main().runPending();
    // Even with the service back, the later fix asks for nothing, because the flag is already set.
    EXPECT_TRUE(LocationSimulator::reverseGeoCodeRequests().empty());
    EXPECT_EQ(loggedLines(), (std::vector<std::string> { "didUpdateUserLocation lat 39.908700,long 116.397500", "反geo检索发送失败",
                            "didUpdateUserLocation lat 39.908700,long 116.397500" }));
}

TEST_F(QvMapServiceTest, LeaveToLocateIsAskedForFromSystemEightOn)
{
    struct Case {
        const char* version;
        CLAuthorizationStatus after;
    };
    // Versions below 8 leave the authorization undetermined. From 8.0 on, the service asks for it
    // and the simulator grants Always. An empty version string is treated like an old one.
    const Case cases[] = {
        { "7.0", kCLAuthorizationStatusNotDetermined },
        { "7.1.2", kCLAuthorizationStatusNotDetermined },
        { "8.0", kCLAuthorizationStatusAuthorizedAlways },
        { "10.3.1", kCLAuthorizationStatusAuthorizedAlways },
        { "", kCLAuthorizationStatusNotDetermined },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.version);
        LocationSimulator::reset();
        UIDevice::currentDevice().setSystemVersion(c.version);
        auto service = started();
        EXPECT_EQ(CLLocationManager::authorizationStatus(), c.after);
        // Locating starts whatever the authorization outcome.
        EXPECT_TRUE(service->locService()->isLocating());
    }
}

TEST_F(QvMapServiceTest, ALocatingFailureIsIgnored)
{
    LocationSimulator::setAuthorizationStatus(kCLAuthorizationStatusDenied);
    LocationSimulator::setPosition(CLLocationCoordinate2DMake(39.9087, 116.3975));
    UIDevice::currentDevice().setSystemVersion("9.0");
    auto service = started();
    RunLoop::main().runPending();
    // A status that is already decided is not asked for again, even on 9.0.
    EXPECT_EQ(CLLocationManager::authorizationStatus(), kCLAuthorizationStatusDenied); // a decision stays
    // The failure sets no flag and logs nothing, because the position set earlier never arrives.
    EXPECT_FALSE(service->isGeoCurrentCity());
    EXPECT_TRUE(loggedLines().empty());
}

TEST_F(QvMapServiceTest, TheInstanceIsMadeAndStartedOnceForAllThreads)
{
    LocationSimulator::setPosition(CLLocationCoordinate2DMake(39.9087, 116.3975));
    std::vector<std::shared_ptr<QvMapService>> seen(4);
    std::vector<std::thread> threads;
    for (auto& slot : seen)
        threads.emplace_back([&slot] { slot = QvMapService::instance(); });
    for (auto& thread : threads)
        thread.join();
    RunLoop::main().runPending();

    ASSERT_TRUE(seen[0]);
    for (auto& service : seen)
        EXPECT_EQ(service, seen[0]);
    EXPECT_EQ(QvMapService::instance(), seen[0]);
    EXPECT_TRUE(seen[0]->isGeoCurrentCity());
    // A single request shows that the service was started once despite the race.
    EXPECT_EQ(LocationSimulator::reverseGeoCodeRequests().size(), 1u);
}

} // namespace
