#pragma once
// The application run as its own process by a test or a benchmark: its resources naming a service
// of the caller's, its screens written to a file, its exit status and wall time, and the figures it
// writes with --stats (its own peak memory among them: what a parent learns of a child it waited
// for also counts the parent's pages).

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "foundation/NSPropertyListSerialization.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

struct SpawnedRun {
    int status { -1 };
    double wallSeconds { 0 };
};

// A copy of the application's resources at `resources` whose settings name the service at
// `baseUrl`; what went wrong, or empty.
inline std::string copyResourcesNaming(const std::filesystem::path& resources, const std::string& baseUrl)
{
    std::filesystem::copy(QV_APP_RESOURCES, resources, std::filesystem::copy_options::recursive);
    const std::string settingsPath = (resources / "setting.plist").string();
    auto settings = NSPropertyListSerialization::propertyListWithContentsOfFile(settingsPath);
    if (!settings)
        return "setting.plist unreadable";
    (*settings)["url"]["3"] = baseUrl;
    if (!NSPropertyListSerialization::writePropertyList(*settings, settingsPath))
        return "setting.plist not written";
    return {};
}

// Starts `args` (the program first) with its standard output going to `screens`: its pid, or -1.
inline pid_t spawnWithScreens(std::vector<std::string> args, const std::filesystem::path& screens)
{
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, screens.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Runs `args` (the program first) to its end with its standard output going to `screens`.
inline SpawnedRun runSpawned(std::vector<std::string> args, const std::filesystem::path& screens)
{
    SpawnedRun result;
    const auto start = std::chrono::steady_clock::now();
    if (const pid_t pid = spawnWithScreens(std::move(args), screens); pid > 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

// One figure of the application's --stats file (-1 when it is missing).
inline double statsFigure(const std::filesystem::path& stats, const std::string& wanted)
{
    std::ifstream in(stats);
    std::string key;
    double value = 0;
    while (in >> key >> value) {
        if (key == wanted)
            return value;
    }
    return -1;
}

// The application's own peak resident memory in MB from its --stats file (-1 when missing).
inline double peakResidentMegabytes(const std::filesystem::path& stats)
{
    const double kilobytes = statsFigure(stats, "peak_rss_kb");
    return kilobytes < 0 ? -1 : kilobytes / 1024.0;
}
