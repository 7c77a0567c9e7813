#pragma once
// Ending the process while the kit's threads are at work, for tests that run each case as a
// process of its own (a death test in the "threadsafe" style: the test program started again for
// the one case). The work is held, not timed: holdUntilTheEndBegins() keeps a kit thread at its
// step (a decoder, a frame reader, a log writer) until the end has begun, so the end always meets
// it there.
//
//   GTEST_FLAG_SET(death_test_style, "threadsafe");
//   EXPECT_EXIT({ auto underWay = startTheWork(); waitUntilUnderWay(underWay); endTheRun(End::Quit); },
//       testing::ExitedWithCode(0), endedCleanly());

#include "HangGuard.h"

#include "device/Device.h"
#include "foundation/NSPathUtilities.h"
#include "foundation/RunLoop.h"
#include "services/process/KitShutdown.h"
#include "ui/UIApplication.h"

#include <gmock/gmock.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace EndingTheRun {

// The statuses of a run that went wrong before its end: a completion ran that should have been
// held until then; the work never got under way; the held work gave up waiting for the end.
inline constexpr int kCompletionRan = 95;
inline constexpr int kNeverUnderWay = 96;
inline constexpr int kEndNeverBegan = 97;

// Holds the calling thread until the end of the process has begun. It wakes the main loop
// first: a test waits there for the work to be under way.
inline void holdUntilTheEndBegins()
{
    RunLoop::main().post([] { });
    const auto deadline = std::chrono::steady_clock::now() + kHangGuard;
    while (!KitShutdown::hasBegun()) {
        if (std::chrono::steady_clock::now() > deadline)
            ::_exit(kEndNeverBegan);
        std::this_thread::yield();
    }
}

// Runs the main loop until the work is under way; a run that never gets there ends at once.
inline void waitUntilUnderWay(const std::function<bool()>& underWay)
{
    if (!RunLoop::main().waitUntil(underWay, kHangGuardSeconds)) {
        std::fputs("the work never got under way\n", stderr);
        std::_Exit(kNeverUnderWay);
    }
}

// Removes the folder as the process exits: a run that ends by exit leaves its fixture's folders
// behind otherwise (the test program's home goes by itself).
inline void removeAtExit(const std::string& folder)
{
    static std::vector<std::string> folders;
    if (folders.empty()) {
        std::atexit([] {
            std::error_code ignored;
            for (const auto& each : folders)
                std::filesystem::remove_all(each, ignored);
        });
    }
    folders.push_back(folder);
}

// How the run ends: as a person's `quit`, as a script that runs out, or as the application
// ending itself (an update's 确定).
enum class End { Quit, EndOfScript, ApplicationExit };

inline const char* describe(End end)
{
    switch (end) {
    case End::Quit:
        return "quit";
    case End::EndOfScript:
        return "the end of the script";
    case End::ApplicationExit:
        return "the application ending itself";
    }
    return "";
}

inline const std::vector<End> kEveryEnd { End::Quit, End::EndOfScript, End::ApplicationExit };

// What the process entry does once the application has launched: the device runs a script that
// ends as `how` says, and the process exits with the run's status.
[[noreturn]] inline void endTheRun(End how)
{
    const std::string script = NSHomeDirectory() + "/ending.txt";
    std::ofstream(script) << (how == End::Quit ? "show\nquit\nshow\n" : "show\n");
    if (how == End::ApplicationExit)
        RunLoop::main().post([] { UIApplication::sharedApplication()->exitProcess(0); });
    Device::Options options;
    options.script = script;
    options.virtualClock = RunLoop::main().isVirtualClock();
    auto device = Device::make();
    device->apply(options);
    std::exit(device->run());
}

// The run's stderr: every one of `said`, and no sanitizer's report.
inline testing::Matcher<const std::string&> endedCleanly(std::vector<std::string> said = {})
{
    return testing::Truly([said](const std::string& stderrText) {
        for (const auto& text : said)
            if (stderrText.find(text) == std::string::npos)
                return false;
        return stderrText.find("Sanitizer") == std::string::npos && stderrText.find("runtime error") == std::string::npos;
    });
}

}
