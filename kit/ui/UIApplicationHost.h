#pragma once
// What runs the application: on a phone the platform; here the terminal device, which registers
// itself at start-up. UIApplicationMain asks the registered host to prepare from the process
// arguments, launches the application with the host's launch options, then lets the host run it.

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

class UIApplicationHost {
public:
    virtual ~UIApplicationHost() = default;

    // Reads the process arguments before launch. An exit status ends the process there, without
    // launching (bad arguments, a help request).
    virtual std::optional<int> prepare(int argc, char** argv) = 0;
    // What didFinishLaunchingWithOptions receives.
    virtual std::optional<nlohmann::json> launchOptions() const { return std::nullopt; }
    // Drives the launched application until it ends; the result is the process's exit status.
    virtual int run() = 0;

    // The one host; nullptr unregisters (UIApplicationMain then runs the main run loop).
    static void registerHost(std::shared_ptr<UIApplicationHost> host);
    static std::shared_ptr<UIApplicationHost> registeredHost();
};
