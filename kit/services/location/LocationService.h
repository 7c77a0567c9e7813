#pragma once
// The map SDK's location service. Once started it tells its delegate, on the main queue, of the
// device's position: at once when there is a fix, otherwise when the first one comes, and again on
// every later change, until stopped. Without leave to locate it reports a failure instead. The
// delegate is held weakly. Main thread.
//
//   m_locService = LocationService::make();
//   m_locService->setDelegate(self);
//   m_locService->startUserLocationService();

#include "foundation/NSObject.h"
#include "services/location/UserLocation.h"

#include <cstdint>
#include <memory>
#include <string>

struct NSError;

inline const std::string kCLErrorDomain = "kCLErrorDomain";
enum CLError : long {
    kCLErrorLocationUnknown = 0,
    kCLErrorDenied = 1,
};

class LocationServiceDelegate {
public:
    virtual ~LocationServiceDelegate() = default;
    virtual void willStartLocatingUser() { }
    virtual void didStopLocatingUser() { }
    // No compass here: nothing reports a heading, but a delegate may still answer it.
    virtual void didUpdateUserHeading(const UserLocation&) { }
    virtual void didUpdateUserLocation(const UserLocation&) { }
    virtual void didFailToLocateUserWithError(const NSError&) { }
};

class LocationService : public NSObject {
public:
    static std::shared_ptr<LocationService> make() { return std::shared_ptr<LocationService>(new LocationService); }
    ~LocationService() override;
    std::string className() const override { return "LocationService"; }

    std::shared_ptr<LocationServiceDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<LocationServiceDelegate>& delegate) { m_delegate = delegate; }

    // Starting a running service, or stopping a stopped one, does nothing.
    void startUserLocationService();
    void stopUserLocationService();
    bool isLocating() const { return m_locating; }

private:
    friend class LocationSimulator;
    LocationService() = default;
    // Schedules a report of the current position (or of the missing leave) on the main queue.
    void scheduleReport();
    void report(std::uint64_t run);

    std::weak_ptr<LocationServiceDelegate> m_delegate;
    bool m_locating { false };
    // Each start begins a new run, so reports queued before a stop never arrive after it.
    std::uint64_t m_run { 0 };
};
