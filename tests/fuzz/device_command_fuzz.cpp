// One line typed at the device, through its command interpreter, with the application not
// started: what the interpreter and each command make of the words before there is a screen.

#include "FuzzKit.h"

#include "device/Device.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

std::shared_ptr<Device>& fuzzDevice()
{
    static std::shared_ptr<Device> device;
    return device;
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startKitForFuzzing();
    fuzzDevice() = Device::make();
    Device::Options options;
    options.home = fuzzHomeFolder();
    options.virtualClock = true;
    fuzzDevice()->apply(options);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string line(reinterpret_cast<const char*>(data), size);
    // One line: the interpreter is handed lines, never their end.
    line = line.substr(0, line.find('\n'));
    fuzzDevice()->execute(line);
    return 0;
}
