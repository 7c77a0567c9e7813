// A property list's bytes as the settings resource, as the keychain's store and through the reader
// itself, with a round trip of whatever it reads.

#include "FuzzKit.h"

#include "QvKit/QvUtility.h"
#include "Storage/QvSetting.h"

#include "foundation/KeychainItemWrapper.h"
#include "foundation/NSBundle.h"
#include "foundation/NSPropertyListSerialization.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string& plistFuzzResources()
{
    static std::string folder;
    return folder;
}

// Not as the application writes (whole, synced to disk): the sync would slow the fuzzer tenfold.
void writePlainly(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startKitForFuzzing();
    plistFuzzResources() = fuzzHomeFolder() + "/resources";
    std::filesystem::create_directories(plistFuzzResources());
    NSBundle::mainBundle().setResourcePath(plistFuzzResources());
    std::filesystem::create_directories(std::filesystem::path(KeychainItemWrapper::storePath()).parent_path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    if (auto plist = NSPropertyListSerialization::propertyListWithData(bytes)) {
        for (auto format : { NSPropertyListXMLFormat_v1_0, NSPropertyListBinaryFormat_v1_0 }) {
            if (auto written = NSPropertyListSerialization::dataWithPropertyList(*plist, format))
                NSPropertyListSerialization::propertyListWithData(*written);
        }
    }

    writePlainly(plistFuzzResources() + "/setting.plist", bytes);
    QvSetting::url();
    QvSetting::appUUID();
    QvSetting::versionOfUserGuild();

    // Whatever the store held, a device identifier comes out of it.
    writePlainly(KeychainItemWrapper::storePath(), bytes);
    if (QvUtility::getDeviceId().empty())
        std::abort();
    return 0;
}
