#pragma once
// What a fuzz target calls once (from LLVMFuzzerInitialize) before its first input: the kit as the
// test programs start it, on the virtual clock (nothing waits for real time), in a home folder of
// its own that goes away at exit, with the application's hooks installed.

#include "QvKit/QvKitHooks.h"

#include "foundation/NSPathUtilities.h"
#include "foundation/RunLoop.h"
#include "services/process/ProcessState.h"

#include <cstdlib>
#include <filesystem>
#include <string>

inline std::string& fuzzHomeFolder()
{
    static std::string folder;
    return folder;
}

inline void startKitForFuzzing()
{
    RunLoop::main().adoptCurrentThread();
    RunLoop::main().setVirtualClock(true);
    std::string pattern = (std::filesystem::temp_directory_path() / "qvfuzz-XXXXXX").string();
    if (char* home = mkdtemp(pattern.data())) {
        fuzzHomeFolder() = home;
        NSSetHomeDirectory(home);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(fuzzHomeFolder(), ignored);
        });
    }
    QvKitHooks::install();
    ProcessState::markStarted();
}
