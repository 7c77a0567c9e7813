/*
 * Polls the interface list on a main-run-loop timer, turns it into a status with
 * statusForInterfaces, and calls the block when that status changes. startMonitoring also queues
 * one poll that announces the status whatever it is. The timer and the queued call hold only weak
 * references, so neither keeps a monitor alive. The interface source can be swapped, so statuses
 * can be driven without the machine's own interfaces.
 */
#include "services/http/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <map>

std::shared_ptr<Reachability> Reachability::sharedManager()
{
    // The run loop is made first so that it outlives the shared monitor's timer at exit.
    RunLoop::main();
    // A function-local static is created once, on first use, and lives until exit.
    static std::shared_ptr<Reachability> shared = manager();
    return shared;
}

std::shared_ptr<Reachability> Reachability::manager()
{
    // The constructor is private, which make_shared cannot reach, so the object is created with
    // new.
    return std::shared_ptr<Reachability>(new Reachability());
}

Reachability::~Reachability()
{
    // A stopped monitor has already cancelled its timer.
    if (m_monitoring)
        RunLoop::main().cancel(m_timer);
}

bool Reachability::isMonitoring() const
{
    // Both the flag and the run loop's schedule must agree.
    return m_monitoring && RunLoop::main().isScheduled(m_timer);
}

void Reachability::startMonitoring()
{
    // Restarting first cancels any earlier timer, so only one timer ever polls.
    stopMonitoring();
    m_monitoring = true;
    std::weak_ptr<Reachability> weakSelf = weak_from_this();
    m_timer = RunLoop::main().schedule(pollInterval, true, [weakSelf] {
        if (auto self = weakSelf.lock())
            self->poll(false);
    });
    // The first status is always announced, after the current turn, as the platform does.
    RunLoop::main().async([weakSelf] {
        // If monitoring was stopped before this queued call runs, nothing is announced.
        if (auto self = weakSelf.lock(); self && self->m_monitoring)
            self->poll(true);
    });
}

void Reachability::stopMonitoring()
{
    if (!m_monitoring)
        return;
    RunLoop::main().cancel(m_timer);
    m_monitoring = false;
    // While stopped, the status reads as unknown rather than a stale value.
    m_status = ReachabilityStatusUnknown;
}

void Reachability::poll(bool announce)
{
    // With no source set, the list is empty and the status is NotReachable.
    ReachabilityStatus status = statusForInterfaces(m_source ? m_source() : std::vector<NetworkInterface> {});
    // Timer polls report only changes; the first poll reports unconditionally.
    if (!announce && status == m_status)
        return;
    m_status = status;
    if (m_statusBlock)
        m_statusBlock(status);
}

std::vector<NetworkInterface> Reachability::currentInterfaces()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return {};
    std::map<std::string, NetworkInterface> byName;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_name)
            continue;
        // getifaddrs lists one entry per address, so entries are merged by name with their flags
        // ORed together. For example, an eth0 entry with no IP plus an eth0 entry with AF_INET
        // give one eth0 with hasAddress set.
        NetworkInterface& interface = byName[entry->ifa_name];
        interface.name = entry->ifa_name;
        // An interface counts as up only when it is both IFF_UP and IFF_RUNNING.
        interface.isUp = interface.isUp || ((entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING));
        interface.isLoopback = interface.isLoopback || (entry->ifa_flags & IFF_LOOPBACK);
        int family = entry->ifa_addr ? entry->ifa_addr->sa_family : AF_UNSPEC;
        interface.hasAddress = interface.hasAddress || family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    std::vector<NetworkInterface> interfaces;
    // The map yields the interfaces sorted by name.
    for (auto& [name, interface] : byName)
        interfaces.push_back(std::move(interface));
    return interfaces;
}

ReachabilityStatus Reachability::statusForInterfaces(const std::vector<NetworkInterface>& interfaces)
{
    auto isModem = [](const std::string& name) {
        for (const char* prefix : { "wwan", "ppp", "rmnet" })
            if (name.rfind(prefix, 0) == 0)
                return true;
        return false;
    };
    ReachabilityStatus status = ReachabilityStatusNotReachable;
    for (const auto& interface : interfaces) {
        if (!interface.isUp || interface.isLoopback || !interface.hasAddress)
            continue;
        // The first usable interface that is not a modem decides Wi-Fi at once, while a modem only
        // lowers the result to WWAN. For example, [wwan0, eth0] gives Wi-Fi, and [wwan0] alone
        // gives WWAN.
        if (!isModem(interface.name))
            return ReachabilityStatusReachableViaWiFi;
        status = ReachabilityStatusReachableViaWWAN;
    }
    return status;
}
