#pragma once
// What the phone's sensors, the user's privacy settings and the map SDK's servers would tell the
// location services. None of them is here, so the device front end (the "location" command) or a
// test sets them. The location services read from here and hear of every new position.
// Main thread.

#include "services/location/CLLocation.h"
#include "services/location/CLLocationManager.h"

#include <memory>
#include <optional>
#include <vector>

class LocationService;

class LocationSimulator {
public:
    // The device's position; absent while there is no fix. A new position reaches every
    // location service that is running.
    static std::optional<CLLocationCoordinate2D> position();
    static void setPosition(std::optional<CLLocationCoordinate2D> position);

    static CLAuthorizationStatus authorizationStatus();
    static void setAuthorizationStatus(CLAuthorizationStatus status);

    // Whether the map SDK can send searches; while it cannot, every search is refused at once.
    static bool searchServiceAvailable();
    static void setSearchServiceAvailable(bool available);

    // The points of the reverse-geocode requests sent so far, oldest first.
    static const std::vector<CLLocationCoordinate2D>& reverseGeoCodeRequests();

    // No fix, nothing decided, searches available, no requests, no running service (between tests).
    static void reset();

private:
    friend class LocationService;
    friend class ReverseGeocoder;
    static void serviceStarted(const std::shared_ptr<LocationService>& service);
    static void serviceStopped(const LocationService& service);
    static void recordReverseGeoCodeRequest(CLLocationCoordinate2D point);
};
