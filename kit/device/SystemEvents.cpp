/*
 * Builds the status lines shown above the screen and installs an exit handler that prints them
 * with the exit status. The handler writes its report, passes the status through
 * `Device::withOutputChecked`, and then either hands it to the given callback or stops the kit's
 * threads, flushes all C streams and exits.
 */
#include "device/SystemEvents.h"

#include "device/Device.h"
#include "device/ScreenRenderer.h"

#include "services/banner/StatusBarBanner.h"
#include "services/process/KitShutdown.h"
#include "ui/UIApplication.h"

#include <cstdio>
#include <cstdlib>
#include <ostream>

namespace SystemEvents {

std::string statusLines()
{
    std::string lines;
    if (StatusBarBanner::isVisible()) {
        const std::string style = StatusBarBanner::styleName() == StatusBarBannerStyleError ? " (error style)" : "";
        lines += "▔▔ banner" + style + ": " + StatusBarBanner::status().value_or("") + " ▔▔\n";
    }
    const auto& opened = UIApplication::sharedApplication()->openedURLs();
    if (!opened.empty())
        lines += "⇗ opened " + opened.back() + "\n";
    return lines;
}

void installExitReport(std::ostream& out, std::function<void(int)> end)
{
    // `out` is captured by reference, so the stream must outlive the installed handler.
    UIApplication::setExitHandler([&out, end = std::move(end)](int status) {
        out << ScreenRenderer::printable(statusLines()) << "■ the application ended with status " << status << std::endl;
        status = Device::withOutputChecked(status);
        if (end) {
            end(status);
            return;
        }
        KitShutdown::stopThreads();
        std::fflush(nullptr);
        std::exit(status);
    });
}

}
