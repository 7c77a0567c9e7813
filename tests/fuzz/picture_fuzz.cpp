// A picture's bytes through the decoder as the image loader takes them (RGBA), and as the barcode
// reader does (grey), on through the barcode scanner.

#include "FuzzKit.h"

#include "services/scan/BarcodeScanner.h"
#include "ui/PictureDecoder.h"
#include "ui/UIImage.h"

#include <cstdint>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startKitForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    UIImage::imageWithData(std::vector<std::uint8_t>(data, data + size));
    if (auto grey = decodePicture(data, size, DecodedPicture::Channels::Grey, "fuzz input")) {
        static auto scanner = BarcodeScanner::make();
        scanner->scanImage(grey->pixels.data(), grey->width, grey->height);
    }
    return 0;
}
