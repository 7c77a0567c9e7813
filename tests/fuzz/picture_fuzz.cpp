// A picture's bytes along one path, chosen by the input's first byte, the rest being the picture:
//   bit 0     the consumer: 0 the image loader (RGBA, as UIImage takes data), 1 the barcode reader
//             (grey, then scanned by the barcode scanner);
//   bits 1-2  the pixel bound it is decoded within: 64², 128², 192² or 256² pixels, so that an
//             input does a small picture's work whatever size it declares;
//   bits 3-4  the decoder: 0 as the bytes' own signature says, 1 PNG, 2 JPEG, 3 GIF (that format's
//             signature written over the first bytes, so that mutations stay in one decoder).
// The other bits are free.

#include "FuzzKit.h"

#include "services/scan/BarcodeScanner.h"
#include "ui/PictureDecoder.h"
#include "ui/UIImage.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr std::array<std::size_t, 4> kBoundSides { 64, 128, 192, 256 };

void writeSignature(std::vector<std::uint8_t>& bytes, unsigned decoder)
{
    static const std::vector<std::uint8_t> signatures[] = {
        { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' },
        { 0xFF, 0xD8, 0xFF },
        { 'G', 'I', 'F', '8', '9', 'a' },
    };
    const auto& signature = signatures[decoder - 1];
    std::copy_n(signature.begin(), std::min(signature.size(), bytes.size()), bytes.begin());
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startKitForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const unsigned selector = data[0];
    const bool grey = selector & 1u;
    const std::size_t side = kBoundSides[(selector >> 1) & 3u];
    const unsigned decoder = (selector >> 3) & 3u;

    std::vector<std::uint8_t> bytes(data + 1, data + size);
    if (decoder != 0)
        writeSignature(bytes, decoder);
    setMaxPicturePixels(side * side);
    if (!grey) {
        UIImage::imageWithData(bytes);
    } else if (auto picture = decodePicture(bytes.data(), bytes.size(), DecodedPicture::Channels::Grey, "fuzz input")) {
        static auto scanner = BarcodeScanner::make();
        scanner->scanImage(picture->pixels.data(), picture->width, picture->height);
    }
    return 0;
}
