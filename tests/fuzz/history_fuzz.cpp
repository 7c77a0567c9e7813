// A search history file's bytes through the reader, and whatever it reads through a round trip:
// written again and read back, the history is the same.

#include "FuzzKit.h"

#include "Home/QvHomePageSearchModel.h"
#include "Home/QvHomePageSearchViewController.h"

#include "foundation/NSFileManager.h"

#include "services/model/NSKeyedArchiver.h"
#include "services/model/NSKeyedUnarchiver.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startKitForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzzHomeFolder() + "/history.ols";
    // Written plainly: the application's own write syncs to disk, which would slow the fuzzer tenfold.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    // Any class the file names, as the reader meets it before it checks the class.
    NSKeyedUnarchiver::unarchiveObjectWithData(bytes);

    // Read as the search screen reads it: a regular file, within the history's bound.
    auto contents = NSFileManager::defaultManager().contentsAtPath(path, QvHomePageSearchViewController::kMaxHistoryFileLength);
    auto history = contents ? NSKeyedUnarchiver::unarchiveObjectWithData<QvHomePageSearchModel>(*contents) : nullptr;
    if (!history)
        return 0;
    auto written = NSKeyedArchiver::archivedDataWithRootObject(history);
    if (!written)
        std::abort(); // a history that was read can be written
    auto back = NSKeyedUnarchiver::unarchiveObjectWithData<QvHomePageSearchModel>(*written);
    if (!back || back->items() != history->items())
        std::abort(); // and reads back the same
    return 0;
}
