// The device's camera: "scan FILE" hands the barcode reader on the screen a picture and answers
// once the reader's outcome is known, "scan cancel" taps its Cancel button. The system sounds
// played meanwhile are shown, one line each.

#include "device/Device.h"
#include "device/Settling.h"
#include "foundation/RunLoop.h"
#include "services/audio/AudioServices.h"
#include "services/scan/BarcodeReaderViewController.h"
#include "ui/UIApplication.h"
#include "ui/UIWindow.h"

#include <cstdio>
#include <memory>
#include <optional>

namespace {

// The top-most reader among the screens presented over the key window's root.
std::shared_ptr<BarcodeReaderViewController> shownReader()
{
    auto window = UIApplication::sharedApplication()->keyWindow();
    auto root = window ? window->rootViewController() : nullptr;
    std::shared_ptr<BarcodeReaderViewController> reader;
    for (auto presented = root ? root->presentedViewController() : nullptr; presented; presented = presented->presentedViewController()) {
        if (auto candidate = std::dynamic_pointer_cast<BarcodeReaderViewController>(presented))
            reader = candidate;
    }
    return reader && reader->isScanning() ? reader : nullptr;
}

std::string secondsText(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g s", seconds);
    return text;
}

std::string soundsSince(std::size_t first)
{
    std::string lines;
    auto& played = AudioServicesPlayedSystemSounds();
    for (auto i = first; i < played.size(); ++i)
        lines += "♪ sound " + std::to_string(played[i]) + "\n";
    return lines;
}

Device::Result scan(Device&, const std::vector<std::string>&, const std::string& rest)
{
    using Frame = BarcodeReaderViewController::Frame;
    if (rest.empty())
        return { false, "usage: scan <image file> | scan cancel" };
    auto reader = shownReader();
    if (!reader)
        return { false, "no barcode reader is shown" };
    auto soundsBefore = AudioServicesPlayedSystemSounds().size();
    if (rest == "cancel") {
        reader->cancel();
    } else {
        // The read runs on the reader's worker; the command answers once its outcome is known.
        auto outcome = std::make_shared<std::optional<BarcodeReaderViewController::FrameOutcome>>();
        if (!reader->scanImageFile(rest, [outcome](const BarcodeReaderViewController::FrameOutcome& frame) { *outcome = frame; }))
            return { false, "no barcode reader is shown" };
        const auto known = [outcome] { return outcome->has_value(); };
        // A person waits out the reader's budget; on the virtual clock that is a step of the clock.
        if (!Settling::waitFor(known) && RunLoop::main().isVirtualClock()) {
            RunLoop::main().advance(reader->scanBudget());
            Settling::waitFor(known);
        }
        if (!known())
            return { false, "the reader is still reading '" + rest + "'" };
        switch ((*outcome)->frame) {
        case Frame::Read:
            break;
        case Frame::NothingFound:
            return { false, "no barcode found in '" + rest + "'; the reader is still shown" };
        case Frame::OutOfTime:
            return { false, "no barcode found in '" + rest + "' within the reader's " + secondsText(reader->scanBudget())
                    + "; the reader is still shown" };
        case Frame::Unreadable:
            return { false, "cannot read the picture '" + rest + "': " + (*outcome)->reason };
        case Frame::Busy:
            return { false, "the reader is still reading earlier pictures; '" + rest + "' was not read" };
        case Frame::NotScanning:
            return { false, "no barcode reader is shown" };
        }
    }
    // The reader's dismissal is animated; a person sees it end before the next step.
    RunLoop::main().advance(UIViewController::kTransitionDuration + 0.05);
    return { true, soundsSince(soundsBefore) };
}

const bool scanCommandsRegistered = [] {
    // What the camera sees does not wait for an alert.
    Device::registerCommand("scan", "scan <image file> | scan cancel: the barcode reader's camera sees the picture, or its Cancel is tapped",
        Device::WhileAlertOpen::Allowed, scan);
    return true;
}();

}
