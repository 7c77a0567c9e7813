/*
 * Drives the location and reverse-geocoding layer against LocationSimulator and the main RunLoop,
 * and checks what reaches the delegates. Recorder turns every delegate callback into a string, so
 * each test compares one whole ordered list of events. An accepted call answers only when
 * RunLoop::main().runPending() runs. That lets a test act in between, for example by stopping the
 * service or dropping the search, and then check that the queued answer is discarded. The last two
 * tests cover the device's location command and the path from application state into MapLifecycle.
 */
#include "KitTest.h"
#include "AppDelegate.h"
#include "device/Device.h"
#include "foundation/NSError.h"
#include "foundation/RunLoop.h"
#include "services/location/ReverseGeocoder.h"
#include "services/location/LocationService.h"
#include "services/location/MapLifecycle.h"
#include "services/location/LocationSimulator.h"
#include "ui/UIApplication.h"

#include <gtest/gtest.h>

namespace {

// Acts as delegate for both services at once, and its events vector is the single record every
// test compares against.
struct Recorder : LocationServiceDelegate, ReverseGeocoderDelegate {
    void willStartLocatingUser() override { events.push_back("start"); }
    void didStopLocatingUser() override { events.push_back("stop"); }
    void didUpdateUserLocation(const UserLocation& location) override
    {
        // Only the latitude is recorded, through std::to_string with six decimals, so a latitude
        // of 31 becomes "31.000000".
        events.push_back("update " + std::to_string(location.location.coordinate().latitude));
    }
    void didFailToLocateUserWithError(const NSError& error) override { events.push_back("fail " + std::to_string(error.code)); }
    void onGetReverseGeoCodeResult(ReverseGeocoder&, const ReverseGeocodeResult& result, GeocodeErrorCode error) override
    {
        // Joins the error code, address and city with single spaces. A not-found answer has empty
        // text, so it reads "address 1" followed by two trailing spaces.
        events.push_back("address " + std::to_string(error) + " " + result.address + " " + result.addressDetail.city);
    }
    std::vector<std::string> events;
};

struct LocationSDKTest : KitTest {
    void SetUp() override
    {
        KitTest::SetUp();
        // The members are built before SetUp runs, so the recorder and both services already exist
        // when the delegates are attached here.
        service->setDelegate(recorder);
        search->setDelegate(recorder);
    }

    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<LocationService> service = LocationService::make();
    std::shared_ptr<ReverseGeocoder> search = ReverseGeocoder::make();
};

TEST_F(LocationSDKTest, AReverseGeocodeAnswersWithTheNearestPlaceWithinReachOrNotFound)
{
    struct Case {
        const char* name;
        CLLocationCoordinate2D point;
        std::string answer;
    };
    const Case cases[] = {
        { "a few kilometres from the centre", { 22.56, 114.10 }, "address 0 广东省深圳市福田区深南大道 深圳市" },
        { "a city that is its own province", { 31.2397, 121.4900 }, "address 0 上海市黄浦区中山东一路1号 上海市" },
        { "between two cities, near neither", { 36.0, 112.0 }, "address 1  " },
        { "zero zero", { 0, 0 }, "address 1  " },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder->events.clear();
        // True only means the request was accepted; the answer itself waits for runPending.
        EXPECT_TRUE(search->reverseGeoCode({ c.point }));
        EXPECT_TRUE(recorder->events.empty()); // answered later, on the main queue
        RunLoop::main().runPending();
        EXPECT_EQ(recorder->events, std::vector { c.answer });
    }
}

TEST_F(LocationSDKTest, ARequestIsRefusedAtOnceForABadPointOrWithoutTheSearchService)
{
    // Latitude 91 is out of range and NaN is no coordinate. Both are refused with false at once,
    // before any request is queued.
    EXPECT_FALSE(search->reverseGeoCode({ { 91, 0 } }));
    EXPECT_FALSE(search->reverseGeoCode({ { NAN, 0 } }));
    LocationSimulator::setSearchServiceAvailable(false);
    // With the search service unavailable even a valid point is refused, and the simulator records
    // no request.
    EXPECT_FALSE(search->reverseGeoCode({ { 39.9, 116.4 } }));
    RunLoop::main().runPending();
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_TRUE(LocationSimulator::reverseGeoCodeRequests().empty());

    // A search that is gone before its answer drops it.
    LocationSimulator::setSearchServiceAvailable(true);
    EXPECT_TRUE(search->reverseGeoCode({ { 39.9, 116.4 } }));
    // The last owner of the search is dropped before runPending, so the queued answer finds no
    // search and produces no event.
    search.reset();
    RunLoop::main().runPending();
    EXPECT_TRUE(recorder->events.empty());
}

TEST_F(LocationSDKTest, ARunningServiceReportsEveryNewPositionUntilStoppedAndFailsWithoutLeave)
{
    service->startUserLocationService();
    // A second start while the service runs adds no second "start" event.
    service->startUserLocationService(); // already running
    RunLoop::main().runPending();
    LocationSimulator::setPosition(CLLocationCoordinate2DMake(30, 120));
    LocationSimulator::setPosition(CLLocationCoordinate2DMake(31, 121));
    // Both positions were set before this run, yet both reports read 31. So each queued report
    // carries the position that is current when it is delivered.
    RunLoop::main().runPending();
    // Stopped before a queued report arrives: the report is dropped.
    LocationSimulator::setPosition(CLLocationCoordinate2DMake(32, 122));
    service->stopUserLocationService();
    // Stopping twice gives one "stop" event, and the report queued for latitude 32 is never
    // delivered.
    service->stopUserLocationService();
    RunLoop::main().runPending();
    EXPECT_EQ(recorder->events, (std::vector<std::string> { "start", "update 31.000000", "update 31.000000", "stop" }));

    recorder->events.clear();
    LocationSimulator::setAuthorizationStatus(kCLAuthorizationStatusDenied);
    service->startUserLocationService();
    RunLoop::main().runPending();
    // With leave denied, starting still reports "start" and then fails with code 1 instead of
    // sending updates.
    EXPECT_EQ(recorder->events, (std::vector<std::string> { "start", "fail 1" }));
}

TEST_F(LocationSDKTest, TheDevicesLocationCommandMovesThePositionAndReachesARunningService)
{
    auto device = Device::make();
    service->startUserLocationService();
    auto result = device->execute("location 39.9087 116.3975");
    EXPECT_TRUE(result.ok) << result.message;
    // The command delivers the update to the running service without any runPending call.
    EXPECT_EQ(recorder->events, (std::vector<std::string> { "start", "update 39.908700" }));
    // Without arguments the command prints the current position, latitude then longitude, with six
    // decimals each.
    EXPECT_EQ(device->execute("location").message, "39.908700 116.397500");

    struct Case {
        const char* line;
        bool ok;
    };
    // Out-of-range, non-numeric, surplus or unknown arguments are refused; deny and none are
    // accepted words.
    const Case cases[] = {
        { "location 91 0", false },
        { "location 39.9 abc", false },
        { "location 1 2 3", false },
        { "location somewhere", false },
        { "location deny", true },
        { "location none", true },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(device->execute(c.line).ok, c.ok);
    }
    // deny has changed the authorization, and none has cleared the position, so the query now
    // answers none.
    EXPECT_EQ(LocationSimulator::authorizationStatus(), kCLAuthorizationStatusDenied);
    EXPECT_EQ(device->execute("location").message, "none");
}

TEST_F(LocationSDKTest, GoingToTheBackgroundAndBackTellsTheMapSDKEachWay)
{
    // Clearing the shared application at both ends keeps state from crossing between tests.
    UIApplication::setSharedApplication(nullptr);
    auto application = UIApplication::sharedApplication();
    application->setDelegate(AppDelegate::make());
    application->setApplicationState(UIApplicationStateActive);
    // With the delegate installed, every state change shows in MapLifecycle, in both directions.
    EXPECT_FALSE(MapLifecycle::isInBackground());
    application->setApplicationState(UIApplicationStateBackground);
    EXPECT_TRUE(MapLifecycle::isInBackground());
    application->setApplicationState(UIApplicationStateActive);
    EXPECT_FALSE(MapLifecycle::isInBackground());
    UIApplication::setSharedApplication(nullptr);
}

} // namespace
