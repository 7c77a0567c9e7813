#pragma once
// Reads one barcode or QR code with the camera for a screen: presents the barcode reader from the
// screen's navigation controller, takes the first symbol read, plays the read sounds, hands the
// cleaned-up text to the callback and dismisses the reader. A cancel dismisses the reader and
// calls nothing. The caller keeps the service (the reader's delegate) while the reader is up;
// the service holds its screen weakly and keeps one reader for all its scans. Main thread only.
//
//   zbar = QvZbarService::initZbarService(self<UIViewController>());
//   zbar->setCallBack([weak](const std::optional<std::string>& text) { ... });
//   zbar->startScan();

#include "foundation/NSObject.h"
#include "services/scan/BarcodeReaderDelegate.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class UIViewController;
class BarcodeReaderViewController;

// The decoded text, or absent when the read had no symbol.
using QvZbarServiceCallBack = std::function<void(const std::optional<std::string>& text)>;

class QvZbarService : public NSObject, public BarcodeReaderDelegate {
public:
    // A service for the screen that presents the reader; no reader and no callback yet.
    static std::shared_ptr<QvZbarService> initZbarService(const std::shared_ptr<UIViewController>& delegate);
    std::string className() const override { return "QvZbarService"; }

    const QvZbarServiceCallBack& callBack() const { return m_callBack; }
    void setCallBack(QvZbarServiceCallBack callBack) { m_callBack = std::move(callBack); }
    const std::shared_ptr<BarcodeReaderViewController>& reader() const { return m_reader; }
    void setReader(std::shared_ptr<BarcodeReaderViewController> reader) { m_reader = std::move(reader); }
    std::shared_ptr<UIViewController> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<UIViewController>& delegate) { m_delegate = delegate; }

    // Makes the reader on first use, applies its settings and presents it, animated. Nothing
    // appears when the screen has gone or has no navigation controller.
    void startScan();

    // BarcodeReaderDelegate
    void imagePickerControllerDidCancel(const std::shared_ptr<UIViewController>& picker) override;
    void imagePickerController(const std::shared_ptr<UIViewController>& picker, const UIImagePickerControllerInfo& info) override;

private:
    QvZbarService() = default;

    std::shared_ptr<BarcodeReaderViewController> m_reader;
    std::weak_ptr<UIViewController> m_delegate;
    QvZbarServiceCallBack m_callBack;
};
