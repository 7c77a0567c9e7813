// The device's position, as a phone's sensors would give it:
//   location                      shows the position (or "none")
//   location <latitude> <longitude>   sets it, in degrees (south and west negative)
//   location none                 no fix
//   location deny | allow         the user's leave to locate, as in the privacy settings

#include "device/Device.h"
#include "services/location/LocationSimulator.h"

#include <charconv>
#include <fmt/format.h>

namespace {

std::optional<double> parseDegrees(const std::string& word)
{
    double value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size())
        return std::nullopt;
    return value;
}

Device::Result location(Device&, const std::vector<std::string>& words, const std::string&)
{
    const Device::Result usage { false, "usage: location [<latitude> <longitude> | none | deny | allow]" };
    if (words.empty()) {
        auto position = LocationSimulator::position();
        return { true, position ? fmt::format("{:f} {:f}", position->latitude, position->longitude) : "none" };
    }
    if (words.size() == 1) {
        if (words[0] == "none")
            LocationSimulator::setPosition(std::nullopt);
        else if (words[0] == "deny")
            LocationSimulator::setAuthorizationStatus(kCLAuthorizationStatusDenied);
        else if (words[0] == "allow")
            LocationSimulator::setAuthorizationStatus(kCLAuthorizationStatusAuthorizedWhenInUse);
        else
            return usage;
        return { true, words[0] == "none" ? "the position is now unknown\n" : "locating is now " + std::string(words[0] == "deny" ? "denied" : "allowed") + "\n" };
    }
    auto latitude = parseDegrees(words[0]);
    auto longitude = parseDegrees(words[1]);
    if (words.size() != 2 || !latitude || !longitude)
        return usage;
    auto coordinate = CLLocationCoordinate2DMake(*latitude, *longitude);
    if (!CLLocationCoordinate2DIsValid(coordinate))
        return { false, "latitude is -90 to 90 and longitude -180 to 180" };
    LocationSimulator::setPosition(coordinate);
    return { true, fmt::format("the position is now {:f} {:f}\n", *latitude, *longitude) };
}

const bool locationCommandsRegistered = [] {
    // The phone's sensors report whatever the screen shows.
    Device::registerCommand("location", "location [<latitude> <longitude> | none | deny | allow]", Device::WhileAlertOpen::Allowed, location);
    return true;
}();

} // namespace
