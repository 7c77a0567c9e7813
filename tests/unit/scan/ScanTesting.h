#pragma once
// What the scan tests share: a shown key window whose root is a navigation controller with one
// screen (the presenter), an empty record of system sounds, and a delegate that records what a
// barcode reader reports.

#include "KitTest.h"
#include "BarcodeImages.h"

#include "foundation/RunLoop.h"
#include "services/audio/AudioServices.h"
#include "services/scan/BarcodeReaderViewController.h"
#include "services/scan/BarcodeSymbol.h"
#include "ui/UIApplication.h"
#include "ui/UINavigationController.h"
#include "ui/UIScreen.h"
#include "ui/UIWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct ReaderReports : BarcodeReaderDelegate {
    void imagePickerControllerDidCancel(const std::shared_ptr<UIViewController>&) override { ++cancels; }
    void imagePickerController(const std::shared_ptr<UIViewController>&, const UIImagePickerControllerInfo& info) override
    {
        auto found = info.find(BarcodeReaderResults);
        reads.push_back(found == info.end() ? BarcodeSymbolSet {} : std::any_cast<BarcodeSymbolSet>(found->second));
    }
    int cancels { 0 };
    std::vector<BarcodeSymbolSet> reads;
};

struct ScanTest : KitTest {
    void SetUp() override
    {
        KitTest::SetUp();
        window = UIWindow::initWithFrame(UIScreen::mainScreen().bounds());
        screen = UIViewController::make<UIViewController>();
        navigation = UINavigationController::initWithRootViewController(screen);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    // Lets an animated presentation or dismissal run to its end on the virtual clock.
    static void finishAnimations() { RunLoop::main().advance(UIViewController::kTransitionDuration + 0.01); }

    // Hands the reader a picture and waits, bounded, for the outcome its worker posts to the main
    // queue; NotScanning at once when the reader takes no pictures.
    using FrameOutcome = BarcodeReaderViewController::FrameOutcome;
    static FrameOutcome scanFileOutcome(BarcodeReaderViewController& reader, const std::string& path)
    {
        return awaitFrame([&](auto done) { return reader.scanImageFile(path, done); });
    }
    static BarcodeReaderViewController::Frame scanFile(BarcodeReaderViewController& reader, const std::string& path)
    {
        return scanFileOutcome(reader, path).frame;
    }
    static BarcodeReaderViewController::Frame scanGrey(BarcodeReaderViewController& reader, const GreyImage& image)
    {
        return awaitFrame([&](auto done) { return reader.scanGreyImage(image.pixels, image.width, image.height, done); }).frame;
    }
    template <typename Start>
    static FrameOutcome awaitFrame(Start start)
    {
        auto outcome = std::make_shared<std::optional<FrameOutcome>>();
        if (!start([outcome](const FrameOutcome& frame) { *outcome = frame; }))
            return { BarcodeReaderViewController::Frame::NotScanning, {} };
        EXPECT_FALSE(outcome->has_value()) << "the outcome comes later, on the main queue";
        if (!RunLoop::main().waitUntil([&] { return outcome->has_value(); }, 60))
            ADD_FAILURE() << "the reader gave no outcome";
        return outcome->value_or(FrameOutcome {});
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> screen;
    std::shared_ptr<UINavigationController> navigation;
};
