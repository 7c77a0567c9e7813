/*
 * Holds the process's one map service and runs a single locate-then-geocode pass. instance() makes
 * and sets up the service under a mutex. initLocationService makes the location service and the
 * reverse geocoder with this service as their delegate, then starts locating. The first location
 * update sends one reverse-geocode request, and every update stops locating. The geocode result is
 * only logged.
 */
#include "QvKit/Map/QvMapService.h"

#include "foundation/UIDevice.h"
#include "services/location/CLLocationManager.h"
#include "services/log/LogMacros.h"

#include <mutex>

namespace {

struct SharedMapService {
    std::mutex mutex;
    std::shared_ptr<QvMapService> service;
};

SharedMapService& sharedMapService()
{
    static SharedMapService shared;
    return shared;
}

} // namespace

std::shared_ptr<QvMapService> QvMapService::instance()
{
    auto& shared = sharedMapService();
    // Set-up runs inside the lock, so a concurrent caller waits until locating has started rather
    // than getting a service that is not set up.
    std::lock_guard lock(shared.mutex);
    if (!shared.service) {
        shared.service = make();
        shared.service->initLocationService();
    }
    return shared.service;
}

void QvMapService::resetShared()
{
    auto& shared = sharedMapService();
    std::lock_guard lock(shared.mutex);
    // Only the shared reference is dropped; anyone holding an earlier instance() keeps that
    // service alive.
    shared.service.reset();
}

void QvMapService::initLocationService()
{
    // Before 8.0 the platform asks the user itself when locating starts.
    if (UIDevice::currentDevice().systemVersionNumber() >= 8.0) {
        auto manager = CLLocationManager::make();
        manager->requestAlwaysAuthorization();
        manager->requestWhenInUseAuthorization();
    }
    // Both delegates are set before startOnceLocation, so the first update and its geocode reply
    // reach this service.
    m_locService = LocationService::make();
    m_locService->setDelegate(self<QvMapService>());
    m_geocodesearch = ReverseGeocoder::make();
    m_geocodesearch->setDelegate(self<QvMapService>());
    startOnceLocation();
}

void QvMapService::startOnceLocation() { m_locService->startUserLocationService(); }

void QvMapService::stopLocation() { m_locService->stopUserLocationService(); }

void QvMapService::didUpdateUserLocation(const UserLocation& userLocation)
{
    const auto coordinate = userLocation.location.coordinate();
    logVerbose("didUpdateUserLocation lat {:f},long {:f}", coordinate.latitude, coordinate.longitude);
    if (!m_isGeoCurrentCity) {
        ReverseGeocodeOption option;
        if (coordinate.latitude > 0 && coordinate.longitude > 0)
            option.reverseGeoPoint = coordinate;
        if (m_geocodesearch->reverseGeoCode(option))
            logVerbose("反geo检索发送成功");
        else
            logVerbose("反geo检索发送失败");
        m_isGeoCurrentCity = true;
    }
    // Locating stops after every update, including the one that asked for the address, so each
    // start yields one position.
    stopLocation();
}

void QvMapService::onGetReverseGeoCodeResult(ReverseGeocoder&, const ReverseGeocodeResult& result, GeocodeErrorCode error)
{
    if (error != GEOCODE_NO_ERROR)
        return;
    logVerbose("{}", result.address);
    logVerbose("{}", result.addressDetail.city);
}
