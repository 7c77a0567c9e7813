#pragma once
// What the barcode reader tells its delegate, in the platform image picker's words: a cancel,
// or a read whose result dictionary holds, under BarcodeReaderResults, the BarcodeSymbolSet
// of the picture. Reports come on the main thread; the delegate dismisses the reader.

#include <any>
#include <map>
#include <memory>
#include <string>

class UIViewController;

using UIImagePickerControllerInfo = std::map<std::string, std::any>;

// The key of the decoded symbols (a BarcodeSymbolSet) in a read's result dictionary.
inline constexpr const char* BarcodeReaderResults = "BarcodeReaderResults";

class BarcodeReaderDelegate {
public:
    virtual ~BarcodeReaderDelegate() = default;
    virtual void imagePickerControllerDidCancel(const std::shared_ptr<UIViewController>& picker) = 0;
    virtual void imagePickerController(const std::shared_ptr<UIViewController>& picker, const UIImagePickerControllerInfo& info) = 0;
};
