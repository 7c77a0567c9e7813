#include "services/location/CLLocation.h"

#include <numbers>

double CLLocation::distanceFromLocation(const CLLocation& other) const
{
    // Haversine on a sphere of the earth's mean radius: a few metres off at most over the
    // distances the application asks about.
    constexpr double earthRadius = 6'371'000;
    constexpr double radians = std::numbers::pi / 180;
    double lat1 = m_coordinate.latitude * radians;
    double lat2 = other.m_coordinate.latitude * radians;
    double dLat = lat2 - lat1;
    double dLon = (other.m_coordinate.longitude - m_coordinate.longitude) * radians;
    double h = std::sin(dLat / 2) * std::sin(dLat / 2) + std::cos(lat1) * std::cos(lat2) * std::sin(dLon / 2) * std::sin(dLon / 2);
    return 2 * earthRadius * std::asin(std::sqrt(std::min(1.0, h)));
}
