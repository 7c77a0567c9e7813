/*
 * Holds the simulated position, permission, search availability and request log in one
 * function-local State, created on first use. Setting a position queues a report on each running
 * service, found through a list of weak pointers. Services join the list through serviceStarted
 * and leave it through serviceStopped, and both calls prune expired entries. reset replaces the
 * whole State, dropping the list and the recorded requests.
 */
#include "services/location/LocationSimulator.h"

#include "services/location/LocationService.h"

#include <algorithm>

namespace {

struct State {
    std::optional<CLLocationCoordinate2D> position;
    CLAuthorizationStatus authorization { kCLAuthorizationStatusNotDetermined };
    bool searchAvailable { true };
    std::vector<CLLocationCoordinate2D> requests;
    std::vector<std::weak_ptr<LocationService>> running;
};

State& state()
{
    static State s;
    return s;
}

} // namespace

std::optional<CLLocationCoordinate2D> LocationSimulator::position() { return state().position; }

void LocationSimulator::setPosition(std::optional<CLLocationCoordinate2D> position)
{
    state().position = position;
    // Losing the fix notifies no service.
    if (!position)
        return;
    // A copy: a report may stop a service, which takes it off the list.
    auto running = state().running;
    for (auto& weak : running)
        if (auto service = weak.lock())
            service->scheduleReport();
}

CLAuthorizationStatus LocationSimulator::authorizationStatus() { return state().authorization; }

void LocationSimulator::setAuthorizationStatus(CLAuthorizationStatus status) { state().authorization = status; }

bool LocationSimulator::searchServiceAvailable() { return state().searchAvailable; }

void LocationSimulator::setSearchServiceAvailable(bool available) { state().searchAvailable = available; }

const std::vector<CLLocationCoordinate2D>& LocationSimulator::reverseGeoCodeRequests() { return state().requests; }

void LocationSimulator::reset() { state() = State {}; }

void LocationSimulator::serviceStarted(const std::shared_ptr<LocationService>& service)
{
    auto& running = state().running;
    // Pruning on each start keeps the list from growing with services that were destroyed while
    // they were running.
    std::erase_if(running, [](const std::weak_ptr<LocationService>& weak) { return weak.expired(); });
    running.push_back(service);
}

void LocationSimulator::serviceStopped(const LocationService& service)
{
    std::erase_if(state().running, [&service](const std::weak_ptr<LocationService>& weak) {
        auto running = weak.lock();
        // When this is called from the service's destructor, the service can no longer be locked,
        // so its entry goes through the expired test rather than the address match.
        return !running || running.get() == &service;
    });
}

void LocationSimulator::recordReverseGeoCodeRequest(CLLocationCoordinate2D point) { state().requests.push_back(point); }
