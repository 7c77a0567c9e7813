#pragma once
// Finds the device's position once, asks the map SDK once for the address there, and logs both.
// Nothing starts it but its first instance(), and nothing reads what it finds.
//
// Only a position with a latitude and a longitude above 0 is looked up as it is; any other (the
// southern or western hemisphere, the equator) is looked up as the point (0, 0).

#include "foundation/NSObject.h"
#include "services/location/ReverseGeocoder.h"
#include "services/location/LocationService.h"

#include <memory>

class QvMapService : public NSObject, public LocationServiceDelegate, public ReverseGeocoderDelegate {
public:
    // The one service of the process: made and set up (which starts locating) on the first call,
    // once even when several threads call at once. Kept until the process state is reset.
    static std::shared_ptr<QvMapService> instance();
    // Lets go of the one service, so the next instance() makes and starts a new one.
    static void resetShared();
    // A service of its own that initLocationService has not set up yet, for tests.
    static std::shared_ptr<QvMapService> make() { return std::shared_ptr<QvMapService>(new QvMapService); }
    std::string className() const override { return "QvMapService"; }

    // Asks for leave to locate (system 8.0 and later), makes the SDK's location service and
    // geocode search with this service as their delegate, and starts locating.
    void initLocationService();
    void startOnceLocation();
    void stopLocation();

    // True once a location update has asked for an address (whether or not it could be sent).
    bool isGeoCurrentCity() const { return m_isGeoCurrentCity; }
    std::shared_ptr<LocationService> locService() const { return m_locService; }
    std::shared_ptr<ReverseGeocoder> geocodesearch() const { return m_geocodesearch; }

    // LocationServiceDelegate: only an update matters; the rest are ignored, failures included.
    void willStartLocatingUser() override { }
    void didStopLocatingUser() override { }
    void didUpdateUserHeading(const UserLocation&) override { }
    void didUpdateUserLocation(const UserLocation& userLocation) override;
    void didFailToLocateUserWithError(const NSError&) override { }

    // ReverseGeocoderDelegate: logs the address and its city; an error code other than 0 logs nothing.
    void onGetReverseGeoCodeResult(ReverseGeocoder& searcher, const ReverseGeocodeResult& result,
        GeocodeErrorCode error) override;

protected:
    QvMapService() = default;

private:
    std::shared_ptr<LocationService> m_locService;
    std::shared_ptr<ReverseGeocoder> m_geocodesearch;
    bool m_isGeoCurrentCity { false };
};
