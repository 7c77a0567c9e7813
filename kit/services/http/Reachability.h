#pragma once
// Whether the network in general (not a particular host) can be reached. Decided from the
// machine's interfaces, polled on a main-run-loop timer; the status-change block runs on the
// main thread once when monitoring starts and then only when the status changes.

#include "foundation/RunLoop.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

enum ReachabilityStatus : long {
    ReachabilityStatusUnknown = -1,
    ReachabilityStatusNotReachable = 0,
    ReachabilityStatusReachableViaWWAN = 1,
    ReachabilityStatusReachableViaWiFi = 2,
};

struct NetworkInterface {
    std::string name;
    bool isUp { false };
    bool isLoopback { false };
    bool hasAddress { false };
};

class Reachability : public std::enable_shared_from_this<Reachability> {
public:
    using StatusBlock = std::function<void(ReachabilityStatus status)>;
    using InterfaceSource = std::function<std::vector<NetworkInterface>()>;

    static constexpr double pollInterval = 5.0;

    static std::shared_ptr<Reachability> sharedManager();
    // A monitor of its own (tests); the application uses the shared one.
    static std::shared_ptr<Reachability> manager();
    ~Reachability();

    // --- main thread ---
    void startMonitoring();
    void stopMonitoring();
    bool isMonitoring() const;
    void setReachabilityStatusChangeBlock(StatusBlock block) { m_statusBlock = std::move(block); }
    ReachabilityStatus networkReachabilityStatus() const { return m_status; }
    bool isReachable() const { return m_status > ReachabilityStatusNotReachable; }

    // Where the interfaces are read from; the machine's own by default.
    void setInterfaceSource(InterfaceSource source) { m_source = std::move(source); }

    // The machine's interfaces, one entry per name.
    static std::vector<NetworkInterface> currentInterfaces();
    // Reachable when a non-loopback interface is up with an address: over the mobile network
    // when every such interface is a modem link (wwan*, ppp*, rmnet*), over Wi-Fi otherwise.
    static ReachabilityStatus statusForInterfaces(const std::vector<NetworkInterface>& interfaces);

private:
    Reachability() = default;
    void poll(bool announce);

    StatusBlock m_statusBlock;
    InterfaceSource m_source { &Reachability::currentInterfaces };
    ReachabilityStatus m_status { ReachabilityStatusUnknown };
    RunLoop::TimerId m_timer { 0 };
    bool m_monitoring { false };
};
