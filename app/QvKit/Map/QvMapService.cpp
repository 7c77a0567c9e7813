#include "QvKit/Map/QvMapService.h"

#include "foundation/UIDevice.h"
#include "services/location/CLLocationManager.h"
#include "services/log/LogMacros.h"

#include <cctype>
#include <charconv>
#include <mutex>

namespace {

// The leading number of a version text, as the platform reads "8.1.2" (8.1); 0 when there is none.
float leadingFloat(const std::string& text)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin != end && std::isspace(static_cast<unsigned char>(*begin)))
        ++begin;
    float value = 0;
    if (std::from_chars(begin, end, value).ec != std::errc())
        return 0;
    return value;
}

} // namespace

std::shared_ptr<QvMapService> QvMapService::instance()
{
    static std::once_flag once;
    static std::shared_ptr<QvMapService> service;
    std::call_once(once, [] {
        service = make();
        service->initLocationService();
    });
    return service;
}

void QvMapService::initLocationService()
{
    // Before 8.0 the platform asks the user itself when locating starts.
    if (leadingFloat(UIDevice::currentDevice().systemVersion()) >= 8.0f) {
        auto manager = CLLocationManager::make();
        manager->requestAlwaysAuthorization();
        manager->requestWhenInUseAuthorization();
    }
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
    stopLocation();
}

void QvMapService::onGetReverseGeoCodeResult(ReverseGeocoder&, const ReverseGeocodeResult& result, GeocodeErrorCode error)
{
    if (error != GEOCODE_NO_ERROR)
        return;
    logVerbose("{}", result.address);
    logVerbose("{}", result.addressDetail.city);
}
