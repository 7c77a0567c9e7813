#include "services/scan/BarcodeReaderViewController.h"

#include "services/scan/BarcodeScanner.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UIView.h"

#include <stb/stb_image.h>

BarcodeReaderViewController::BarcodeReaderViewController()
    : m_scanner(BarcodeScanner::make())
{
}

void BarcodeReaderViewController::viewDidLoad()
{
    auto bounds = view()->bounds();
    auto hint = UIView::make<UILabel>();
    hint->setText("Point the camera at a barcode");
    hint->setFrame(CGRectMake(20, bounds.size.height / 2 - 20, bounds.size.width - 40, 40));
    view()->addSubview(hint);

    auto cancelButton = UIButton::buttonWithType(UIButtonTypeSystem);
    cancelButton->setTitle("Cancel", UIControlStateNormal);
    cancelButton->setFrame(CGRectMake(0, bounds.size.height - 44, 80, 44));
    std::weak_ptr<BarcodeReaderViewController> weak = weakSelf<BarcodeReaderViewController>();
    cancelButton->addTarget(nullptr, [weak](const std::shared_ptr<UIControl>&) {
        if (auto reader = weak.lock())
            reader->cancel();
    }, UIControlEventTouchUpInside);
    view()->addSubview(cancelButton);
}

BarcodeReaderViewController::Frame BarcodeReaderViewController::scanImageFile(const std::string& path)
{
    if (!isScanning())
        return Frame::NotScanning;
    int width = 0, height = 0, channels = 0;
    stbi_uc* grey = stbi_load(path.c_str(), &width, &height, &channels, 1);
    if (!grey)
        return Frame::Unreadable;
    Frame frame = scanGreyImage(grey, width, height);
    stbi_image_free(grey);
    return frame;
}

BarcodeReaderViewController::Frame BarcodeReaderViewController::scanGreyImage(const std::uint8_t* grey, int width, int height)
{
    if (!isScanning())
        return Frame::NotScanning;
    BarcodeSymbolSet symbols = m_scanner->scanImage(grey, width, height);
    if (symbols.count() == 0)
        return Frame::NothingFound;
    auto keep = self<BarcodeReaderViewController>();
    if (auto delegate = readerDelegate())
        delegate->imagePickerController(keep, UIImagePickerControllerInfo { { BarcodeReaderResults, std::move(symbols) } });
    return Frame::Read;
}

bool BarcodeReaderViewController::cancel()
{
    if (!isScanning())
        return false;
    auto keep = self<BarcodeReaderViewController>();
    if (auto delegate = readerDelegate())
        delegate->imagePickerControllerDidCancel(keep);
    return true;
}
