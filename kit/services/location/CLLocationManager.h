#pragma once
// The platform's location manager, as far as the application uses it: asking the user for leave
// to locate. The user here is the device front end: a request while nothing is decided yet is
// granted at once; a decision already made (or set by the device) stays. Main thread.

#include "foundation/NSObject.h"

#include <memory>

enum CLAuthorizationStatus : int {
    kCLAuthorizationStatusNotDetermined = 0,
    kCLAuthorizationStatusRestricted = 1,
    kCLAuthorizationStatusDenied = 2,
    kCLAuthorizationStatusAuthorizedAlways = 3,
    kCLAuthorizationStatusAuthorizedWhenInUse = 4,
};

class CLLocationManager : public NSObject {
public:
    static std::shared_ptr<CLLocationManager> make() { return std::shared_ptr<CLLocationManager>(new CLLocationManager); }
    std::string className() const override { return "CLLocationManager"; }

    static CLAuthorizationStatus authorizationStatus();

    void requestAlwaysAuthorization();
    void requestWhenInUseAuthorization();

protected:
    CLLocationManager() = default;
};
