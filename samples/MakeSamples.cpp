// Writes the sample pictures for the device's `scan FILE` with the barcode drawing the tests use:
// a waybill number as a QR code and a product's EAN-13 barcode.
//
//   make-samples DIR

#include "BarcodeImages.h"

#include "foundation/NSPathUtilities.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path target = argv[1];
    std::error_code error;
    fs::create_directories(target, error);
    // The drawing writes below the home folder; the pictures are copied from there.
    const fs::path scratch = fs::temp_directory_path() / ("make-samples-" + std::to_string(::getpid()));
    NSSetHomeDirectory(scratch.string());
    struct Sample {
        GreyImage image;
        const char* name;
    };
    const Sample samples[] = {
        { BarcodeImages::qrBytes("SF1234567890"), "waybill-qr.png" },
        { BarcodeImages::ean13("690123456789"), "ean13.png" },
    };
    int status = 0;
    for (const auto& sample : samples) {
        const std::string written = BarcodeImages::writePng(sample.image, sample.name);
        fs::copy_file(written, target / sample.name, fs::copy_options::overwrite_existing, error);
        if (error) {
            std::fprintf(stderr, "cannot write %s: %s\n", (target / sample.name).c_str(), error.message().c_str());
            status = 1;
        } else {
            std::printf("%s\n", (target / sample.name).c_str());
        }
    }
    fs::remove_all(scratch, error);
    return status;
}
