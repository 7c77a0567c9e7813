/*
 * A reader screen. viewDidLoad lays a hint label and a Cancel button over the view. The scan
 * methods feed a grey picture, taken from a file or from raw bytes, to a zbar image scanner and
 * report the outcome as a Frame value. Found symbols are handed to the reader delegate, and so is
 * a cancel, through the image-picker callbacks. Each of these methods does nothing while
 * isScanning() is false and reports that.
 */
#include "services/scan/ZBarReaderViewController.h"

#include "services/scan/ZBarImageScanner.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UIView.h"

#include <stb/stb_image.h>

ZBarReaderViewController::ZBarReaderViewController()
    : m_scanner(ZBarImageScanner::make())
{
}

void ZBarReaderViewController::viewDidLoad()
{
    auto bounds = view()->bounds();
    auto hint = UIView::make<UILabel>();
    hint->setText("Point the camera at a barcode");
    // The hint is 40 high and inset 20 on each side, centred vertically: a view 480 high puts it
    // at y 220.
    hint->setFrame(CGRectMake(20, bounds.size.height / 2 - 20, bounds.size.width - 40, 40));
    view()->addSubview(hint);

    auto cancelButton = UIButton::buttonWithType(UIButtonTypeSystem);
    cancelButton->setTitle("Cancel", UIControlStateNormal);
    cancelButton->setFrame(CGRectMake(0, bounds.size.height - 44, 80, 44));
    // The controller is captured weakly so the button's action does not keep it alive; a tap after
    // it has gone does nothing.
    std::weak_ptr<ZBarReaderViewController> weak = weakSelf<ZBarReaderViewController>();
    cancelButton->addTarget(nullptr, [weak](const std::shared_ptr<UIControl>&) {
        if (auto reader = weak.lock())
            reader->cancel();
    }, UIControlEventTouchUpInside);
    view()->addSubview(cancelButton);
}

ZBarReaderViewController::Frame ZBarReaderViewController::scanImageFile(const std::string& path)
{
    if (!isScanning())
        return Frame::NotScanning;
    int width = 0, height = 0, channels = 0;
    // The last argument asks stb for one channel, so any picture arrives as one grey byte per
    // pixel; channels receives the file's own count.
    stbi_uc* grey = stbi_load(path.c_str(), &width, &height, &channels, 1);
    if (!grey)
        return Frame::Unreadable;
    Frame frame = scanGreyImage(grey, width, height);
    stbi_image_free(grey);
    return frame;
}

ZBarReaderViewController::Frame ZBarReaderViewController::scanGreyImage(const std::uint8_t* grey, int width, int height)
{
    if (!isScanning())
        return Frame::NotScanning;
    ZBarSymbolSet symbols = m_scanner->scanImage(grey, width, height);
    if (symbols.count() == 0)
        return Frame::NothingFound;
    auto keep = self<ZBarReaderViewController>();
    if (auto delegate = readerDelegate())
        delegate->imagePickerController(keep, UIImagePickerControllerInfo { { ZBarReaderControllerResults, std::move(symbols) } });
    // Read is returned even when there is no delegate to receive the symbols.
    return Frame::Read;
}

bool ZBarReaderViewController::cancel()
{
    if (!isScanning())
        return false;
    auto keep = self<ZBarReaderViewController>();
    if (auto delegate = readerDelegate())
        delegate->imagePickerControllerDidCancel(keep);
    // True whenever scanning was under way, whether or not a delegate was told.
    return true;
}
