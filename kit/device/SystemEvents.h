#pragma once
// What the device shows of the platform outside the view tree: the status-bar banner, the
// address the application last asked to open, and the end of the process with its status.

#include <functional>
#include <iosfwd>
#include <string>

namespace SystemEvents {
// Lines drawn above the screen; empty while there is nothing to show.
std::string statusLines();
// Makes the application's exit visible: writes "■ the application ended with status N" to
// `out`, then ends through `end` (by default the kit's threads are stopped and the process exits
// with that status).
void installExitReport(std::ostream& out, std::function<void(int)> end = nullptr);
}
