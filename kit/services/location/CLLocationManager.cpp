#include "services/location/CLLocationManager.h"

#include "services/location/LocationSimulator.h"

CLAuthorizationStatus CLLocationManager::authorizationStatus() { return LocationSimulator::authorizationStatus(); }

// The platform asks the user only once; later requests leave the answer as it is.
void CLLocationManager::requestAlwaysAuthorization()
{
    if (authorizationStatus() == kCLAuthorizationStatusNotDetermined)
        LocationSimulator::setAuthorizationStatus(kCLAuthorizationStatusAuthorizedAlways);
}

void CLLocationManager::requestWhenInUseAuthorization()
{
    if (authorizationStatus() == kCLAuthorizationStatusNotDetermined)
        LocationSimulator::setAuthorizationStatus(kCLAuthorizationStatusAuthorizedWhenInUse);
}
