#pragma once
// A position on the earth in degrees, and a located position as the location services report it.

#include <cmath>

using CLLocationDegrees = double;

struct CLLocationCoordinate2D {
    CLLocationDegrees latitude { 0 };
    CLLocationDegrees longitude { 0 };
    bool operator==(const CLLocationCoordinate2D&) const = default;
};

inline CLLocationCoordinate2D CLLocationCoordinate2DMake(CLLocationDegrees latitude, CLLocationDegrees longitude)
{
    return { latitude, longitude };
}

// Finite, latitude within ±90 and longitude within ±180.
inline bool CLLocationCoordinate2DIsValid(CLLocationCoordinate2D coordinate)
{
    return std::isfinite(coordinate.latitude) && std::isfinite(coordinate.longitude)
        && std::fabs(coordinate.latitude) <= 90 && std::fabs(coordinate.longitude) <= 180;
}

class CLLocation {
public:
    CLLocation() = default;
    CLLocation(CLLocationDegrees latitude, CLLocationDegrees longitude)
        : m_coordinate { latitude, longitude }
    {
    }

    CLLocationCoordinate2D coordinate() const { return m_coordinate; }
    // Great-circle distance in metres.
    double distanceFromLocation(const CLLocation& other) const;

private:
    CLLocationCoordinate2D m_coordinate;
};
