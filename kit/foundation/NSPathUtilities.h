#pragma once
// Where the application keeps its files: its home folder and the standard folders below it.
// The home folder is set once at start (by the device front end, or by a test to a fresh
// temporary folder); until then it is $XDG_DATA_HOME/qvmerchant or ~/.local/share/qvmerchant.

#include <string>
#include <vector>

enum NSSearchPathDirectory {
    NSLibraryDirectory,
    NSCachesDirectory,
    NSDocumentDirectory,
};

enum NSSearchPathDomainMask {
    NSUserDomainMask = 1,
};

std::string NSHomeDirectory();
// Replaces the home folder; an empty path restores the default. Any thread.
void NSSetHomeDirectory(const std::string& path);

// The folder of that kind in the home folder (one entry; nothing is created).
std::vector<std::string> NSSearchPathForDirectoriesInDomains(NSSearchPathDirectory directory,
    NSSearchPathDomainMask domainMask, bool expandTilde);

// Shorthand for the first entry of the caches search path: home/Library/Caches.
std::string NSCachesDirectoryPath();

std::string NSTemporaryDirectory();
