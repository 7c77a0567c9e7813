#pragma once
// The process entry's hand-over to the application loop: makes the shared application (of the
// principal class, by name, or UIApplication) and its delegate (by class name, see
// registerClass), lets the registered UIApplicationHost prepare from the arguments, launches the
// delegate with the host's launch options, makes the application active, and runs the host (or,
// with no host, the main run loop until it stops). Returns the process's exit status.

#include <optional>
#include <string>

int UIApplicationMain(int argc, char** argv, const std::optional<std::string>& principalClassName,
    const std::optional<std::string>& delegateClassName);
