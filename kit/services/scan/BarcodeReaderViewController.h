#pragma once
// The camera barcode reader: a screen, presented modally, that decodes barcodes and QR codes with
// zbar and reports to a delegate it does not own. Its camera here is an image source: the device
// (command "scan") and tests hand it pictures, which it reads while it is on the screen, from
// viewWillAppear to viewWillDisappear. A picture with at least one symbol reports a read; one
// without any reports nothing and the reader keeps looking. Its Cancel button reports a cancel.
//
// A picture is read as a camera frame: off the main thread, scaled to a camera's size
// (kCameraLongSide), within a time budget on the main loop's clock. The outcome comes back on the
// main queue; a read that outlasts its budget ends as OutOfTime and what it finds later is
// dropped. At most kMaxFramesInFlight are read at once; a frame beyond them is Busy.
//
//   auto reader = UIViewController::make<BarcodeReaderViewController>();
//   reader->setReaderDelegate(self);
//   reader->scanner()->setSymbology(zbar::ZBAR_I25, zbar::ZBAR_CFG_ENABLE, 0);
//   navigationController->presentViewController(reader, true);

#include "services/scan/BarcodeReaderDelegate.h"
#include "services/scan/BarcodeSymbol.h"
#include "ui/UIInterfaceOrientation.h"
#include "ui/UIViewController.h"

#include "foundation/RunLoop.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class BarcodeScanner;

enum UIImagePickerControllerCameraFlashMode : long {
    UIImagePickerControllerCameraFlashModeOff = -1,
    UIImagePickerControllerCameraFlashModeAuto = 0,
    UIImagePickerControllerCameraFlashModeOn = 1,
};

class BarcodeReaderViewController : public UIViewController {
public:
    std::string className() const override { return "BarcodeReaderViewController"; }

    std::shared_ptr<BarcodeReaderDelegate> readerDelegate() const { return m_readerDelegate.lock(); }
    void setReaderDelegate(const std::shared_ptr<BarcodeReaderDelegate>& delegate) { m_readerDelegate = delegate; }

    UIInterfaceOrientationMask supportedOrientationsMask() const { return m_supportedOrientationsMask; }
    void setSupportedOrientationsMask(UIInterfaceOrientationMask mask) { m_supportedOrientationsMask = mask; }
    UIImagePickerControllerCameraFlashMode cameraFlashMode() const { return m_cameraFlashMode; }
    void setCameraFlashMode(UIImagePickerControllerCameraFlashMode mode) { m_cameraFlashMode = mode; }

    // The reader's own zbar scanner; its settings apply to every later picture.
    const std::shared_ptr<BarcodeScanner>& scanner() const { return m_scanner; }

    // --- the camera ---
    static constexpr int kCameraLongSide = 1920;
    static constexpr double kScanBudgetSeconds = 5;
    static constexpr int kMaxFramesInFlight = 2;
    enum class Frame {
        Read,         // symbols found; the delegate heard of them
        NothingFound, // a picture without any barcode the scanner reads
        OutOfTime,    // the budget passed before the scanner was done
        Unreadable,   // no such file, or not a picture (the reason says which)
        NotScanning,  // the reader is not on the screen, or left it before the read ended
        Busy,         // the reader is still reading as many frames as it reads at once
    };
    struct FrameOutcome {
        Frame frame { Frame::NotScanning };
        // Why a picture was Unreadable: "no such file", "it is a folder", "is not a regular file",
        // "not a PNG, JPEG or GIF picture".
        std::string reason;
    };
    // Runs on the main queue once the frame's outcome is known (after the delegate heard of a read).
    using FrameHandler = std::function<void(const FrameOutcome&)>;
    // A PNG, JPEG or GIF picture file, decoded to 8-bit grey at the camera's size (ui/PictureDecoder.h:
    // what is refused), read on a worker. False, and the handler never runs, when the reader is not on
    // the screen; else the handler runs once, later, on the main queue.
    bool scanImageFile(const std::string& path, FrameHandler done = {});
    // A picture of width × height grey bytes, rows top down; as scanImageFile.
    bool scanGreyImage(std::vector<std::uint8_t> grey, int width, int height, FrameHandler done = {});
    // One frame being read (the reader's own business).
    struct FrameJob;
    // Frames still being read, by any reader, those past their budget included. Any thread.
    static int framesBeingRead();
    // The end of the process, in two steps: no frame is started from then on (a picture handed
    // over then is Busy); then the reads still running are waited for. Idempotent.
    static void stopReadingFrames();
    static void joinFrameReadingThreads();
    // What finds the symbols of a frame (already at a camera's size), on the frame's thread: zbar
    // with the scanner's settings unless replaced, for the frames started from then on (a test
    // holds a read open with it).
    using FrameScanner = std::function<BarcodeSymbolSet(const std::vector<std::uint8_t>& grey, int width, int height)>;
    void setFrameScanner(FrameScanner scanner) { m_frameScanner = std::move(scanner); }
    double scanBudget() const { return m_scanBudget; }
    void setScanBudget(double seconds) { m_scanBudget = seconds; }
    bool isScanning() const { return isAppearing(); }
    // The Cancel button: reports the cancel; false, and nothing happens, when not on the screen.
    bool cancel();

    void viewDidLoad() override;

protected:
    friend class UIViewController;
    BarcodeReaderViewController();

private:
    std::weak_ptr<BarcodeReaderDelegate> m_readerDelegate;
    UIInterfaceOrientationMask m_supportedOrientationsMask { UIInterfaceOrientationMaskPortrait };
    UIImagePickerControllerCameraFlashMode m_cameraFlashMode { UIImagePickerControllerCameraFlashModeAuto };
    bool startFrame(std::function<void(FrameJob&)> read, FrameHandler done);

    std::shared_ptr<BarcodeScanner> m_scanner;
    FrameScanner m_frameScanner;
    double m_scanBudget { kScanBudgetSeconds };
};
