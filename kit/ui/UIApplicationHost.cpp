/*
 * Keeps the one registered host in a function-local static, so registering replaces it and passing
 * nullptr clears it.
 */
#include "ui/UIApplicationHost.h"

namespace {
std::shared_ptr<UIApplicationHost>& hostSlot()
{
    static std::shared_ptr<UIApplicationHost> host;
    return host;
}
}

void UIApplicationHost::registerHost(std::shared_ptr<UIApplicationHost> host) { hostSlot() = std::move(host); }

std::shared_ptr<UIApplicationHost> UIApplicationHost::registeredHost() { return hostSlot(); }
