/*
 * Runs the location service as a start/stop pair around a run counter. Each start registers the
 * service with LocationSimulator and queues one report; new positions queue more through the
 * simulator. A queued report first checks that the same run is still locating, then reports
 * missing leave, nothing while there is no fix, or the position.
 */
#include "services/location/LocationService.h"

#include "foundation/NSError.h"
#include "foundation/RunLoop.h"
#include "services/location/CLLocationManager.h"
#include "services/location/LocationSimulator.h"

LocationService::~LocationService()
{
    // When a service is destroyed while locating, it is taken off the simulator's list here.
    if (m_locating)
        LocationSimulator::serviceStopped(*this);
}

void LocationService::startUserLocationService()
{
    if (m_locating)
        return;
    m_locating = true;
    // If the service is stopped and restarted before a queued report runs, the run number has
    // moved on and that report is dropped.
    ++m_run;
    LocationSimulator::serviceStarted(self<LocationService>());
    if (auto delegate = m_delegate.lock())
        delegate->willStartLocatingUser();
    scheduleReport();
}

void LocationService::stopUserLocationService()
{
    if (!m_locating)
        return;
    m_locating = false;
    LocationSimulator::serviceStopped(*this);
    if (auto delegate = m_delegate.lock())
        delegate->didStopLocatingUser();
}

void LocationService::scheduleReport()
{
    // The task holds the service weakly, so a service that is gone by then reports nothing.
    RunLoop::main().post([weak = weakSelf<LocationService>(), run = m_run] {
        if (auto service = weak.lock())
            service->report(run);
    });
}

void LocationService::report(std::uint64_t run)
{
    if (!m_locating || run != m_run)
        return;
    auto delegate = m_delegate.lock();
    if (!delegate)
        return;
    // Nothing decided yet counts as leave given: the platform asks on the first start.
    auto status = CLLocationManager::authorizationStatus();
    if (status == kCLAuthorizationStatusDenied || status == kCLAuthorizationStatusRestricted) {
        delegate->didFailToLocateUserWithError(
            NSError { kCLErrorDomain, kCLErrorDenied, "The user has not allowed locating", nlohmann::json::object() });
        return;
    }
    auto position = LocationSimulator::position();
    if (!position)
        return;
    delegate->didUpdateUserLocation(UserLocation { CLLocation(position->latitude, position->longitude), true });
}
