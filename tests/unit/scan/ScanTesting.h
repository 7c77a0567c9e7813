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

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> screen;
    std::shared_ptr<UINavigationController> navigation;
};
