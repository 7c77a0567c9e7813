#pragma once
// The camera barcode reader: a screen, presented modally, that decodes barcodes and QR codes with
// zbar and reports to a delegate it does not own. Its camera here is an image source: the device
// (command "scan") and tests hand it pictures, which it reads while it is on the screen, from
// viewWillAppear to viewWillDisappear. A picture with at least one symbol reports a read; one
// without any reports nothing and the reader keeps looking. Its Cancel button reports a cancel.
//
//   auto reader = UIViewController::make<BarcodeReaderViewController>();
//   reader->setReaderDelegate(self);
//   reader->scanner()->setSymbology(zbar::ZBAR_I25, zbar::ZBAR_CFG_ENABLE, 0);
//   navigationController->presentViewController(reader, true);

#include "services/scan/BarcodeReaderDelegate.h"
#include "ui/UIInterfaceOrientation.h"
#include "ui/UIViewController.h"

#include <cstdint>
#include <memory>
#include <string>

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
    enum class Frame {
        Read,         // symbols found; the delegate heard of them
        NothingFound, // a picture without any barcode the scanner reads
        Unreadable,   // no such file, or not a picture
        NotScanning,  // the reader is not on the screen
    };
    // A PNG or JPEG picture (any bitmap stb_image reads), decoded to 8-bit grey.
    Frame scanImageFile(const std::string& path);
    // A picture of width × height grey bytes, rows top down.
    Frame scanGreyImage(const std::uint8_t* grey, int width, int height);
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
    std::shared_ptr<BarcodeScanner> m_scanner;
};
