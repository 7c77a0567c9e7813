#include "QvKit/QvZbarService.h"

#include "services/audio/AudioServices.h"
#include "services/scan/BarcodeScanner.h"
#include "services/scan/BarcodeReaderViewController.h"
#include "ui/UINavigationController.h"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <algorithm>

namespace {

constexpr SystemSoundID kReadSound = 1114;

// Absent when the bytes are not well-formed UTF-8.
std::optional<std::u16string> utf16FromUTF8(const std::string& text)
{
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR)
        return std::nullopt;
    std::u16string utf16(static_cast<std::size_t>(length), u'\0');
    status = U_ZERO_ERROR;
    u_strFromUTF8(utf16.data(), length, nullptr, text.data(), static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status))
        return std::nullopt;
    return utf16;
}

// The text's Shift-JIS bytes, or absent when some character has no Shift-JIS form.
std::optional<std::string> shiftJISBytes(const std::string& text)
{
    auto utf16 = utf16FromUTF8(text);
    if (!utf16)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open("Shift_JIS", &status), ucnv_close);
    if (U_FAILURE(status))
        return std::nullopt;
    // Stop at the first character without a mapping instead of writing a substitute.
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    auto length16 = static_cast<int32_t>(utf16->size());
    int32_t length = ucnv_fromUChars(converter.get(), nullptr, 0, utf16->data(), length16, &status);
    if (U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(length), '\0');
    status = U_ZERO_ERROR;
    ucnv_fromUChars(converter.get(), bytes.data(), length, utf16->data(), length16, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    return bytes;
}

// zbar takes a byte-mode QR code whose bytes also read as Shift-JIS for Shift-JIS, so a code
// written in UTF-8 arrives as Shift-JIS characters; their bytes read as UTF-8 give it back.
// A text whose Shift-JIS bytes are not UTF-8 was read right and stays as it is: dropping it
// would empty the field of a good read.
std::string undoShiftJISGuess(const std::string& text)
{
    auto bytes = shiftJISBytes(text);
    if (!bytes)
        return text;
    // Read as a zero-terminated byte string.
    bytes->resize(std::min(bytes->size(), bytes->find('\0')));
    if (!utf16FromUTF8(*bytes))
        return text;
    return *bytes;
}

// The read's text as the callback gets it: back from a Shift-JIS guess, lines joined by blanks.
std::optional<std::string> cleanedText(std::optional<std::string> text)
{
    if (!text)
        return text;
    text = undoShiftJISGuess(*text);
    std::replace(text->begin(), text->end(), '\n', ' ');
    std::replace(text->begin(), text->end(), '\r', ' ');
    return text;
}

}

std::shared_ptr<QvZbarService> QvZbarService::initZbarService(const std::shared_ptr<UIViewController>& delegate)
{
    auto service = std::shared_ptr<QvZbarService>(new QvZbarService);
    service->m_delegate = delegate;
    return service;
}

void QvZbarService::startScan()
{
    if (!m_reader)
        m_reader = UIViewController::make<BarcodeReaderViewController>();
    m_reader->setReaderDelegate(self<QvZbarService>());
    m_reader->setSupportedOrientationsMask(UIInterfaceOrientationMaskAll);
    m_reader->setCameraFlashMode(UIImagePickerControllerCameraFlashModeOff);
    // Interleaved 2 of 5 misreads too easily; every other symbology keeps zbar's default.
    m_reader->scanner()->setSymbology(zbar::ZBAR_I25, zbar::ZBAR_CFG_ENABLE, 0);
    auto presenter = delegate();
    auto navigation = presenter ? presenter->navigationController() : nullptr;
    if (navigation)
        navigation->presentViewController(m_reader, true);
}

void QvZbarService::imagePickerControllerDidCancel(const std::shared_ptr<UIViewController>& picker)
{
    if (picker)
        picker->dismissViewControllerAnimated(true);
}

void QvZbarService::imagePickerController(const std::shared_ptr<UIViewController>& picker, const UIImagePickerControllerInfo& info)
{
    // The callback may let go of this service (a screen that starts a new scan).
    auto keep = self<QvZbarService>();
    const BarcodeSymbol* symbol = nullptr;
    if (auto found = info.find(BarcodeReaderResults); found != info.end()) {
        if (auto* symbols = std::any_cast<BarcodeSymbolSet>(&found->second); symbols && symbols->count() > 0)
            symbol = &*symbols->begin();
    }
    AudioServicesPlaySystemSound(kSystemSoundID_Vibrate);
    AudioServicesPlaySystemSound(kReadSound);

    auto text = cleanedText(symbol ? std::optional(symbol->data) : std::nullopt);
    if (auto callBack = m_callBack)
        callBack(text);
    if (picker)
        picker->dismissViewControllerAnimated(true);
}
