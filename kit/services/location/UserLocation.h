#pragma once
// The user's position as the map SDK's location service reports it to its delegate.

#include "services/location/CLLocation.h"

struct UserLocation {
    CLLocation location;
    // True while the service that reported it is still locating.
    bool updating { false };
};
