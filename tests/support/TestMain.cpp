#include "QvKit/QvKitHooks.h"

#include "foundation/NSPathUtilities.h"
#include "foundation/RunLoop.h"
#include "services/process/KitShutdown.h"
#include "services/process/ProcessState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// The line editor's library keeps a little of each set-up when it is set up again (in its own
// set-up and the terminal description it reads), as when a program runs its terminal tests more
// than once; the device sets it up once a run. Without frame pointers in the library a trace
// may end at the copy of a wide text, which nothing of ours makes.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:rl_initialize\nleak:wcsdup\nleak:_nc_trim_sgr0\n"; }

// Every test program runs on a virtual clock (tests move time forward explicitly) and in a home
// folder of its own, so no test reads or leaves files in a real home. It starts as the
// application does, with the application's hooks in the kit; that is the state KitTest puts back.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    RunLoop::main().adoptCurrentThread();
    RunLoop::main().setVirtualClock(true);
    std::string pattern = (std::filesystem::temp_directory_path() / "qvhome-XXXXXX").string();
    char* home = mkdtemp(pattern.data());
    if (home) {
        NSSetHomeDirectory(home);
        // The folder goes with the process however it ends: a death test's run ends by exit.
        static const std::string folder = home;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
    }
    QvKitHooks::install();
    ProcessState::markStarted();
    int status = RUN_ALL_TESTS();
    KitShutdown::stopThreads();
    return status;
}
