#include "device/Device.h"

// Linked into the application's executable only: there the terminal device is the host that
// UIApplicationMain hands the launched application to.
namespace {
const bool registered = [] {
    Device::makeStandardDescriptorsValid();
    UIApplicationHost::registerHost(Device::make());
    return true;
}();
}
