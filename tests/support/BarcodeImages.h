#pragma once
// Real barcode pictures for the reader: QR codes drawn from libqrencode's modules, EAN-13 and
// Interleaved 2 of 5 drawn bar by bar, all black on white with a quiet zone, written as PNG or
// JPEG files (PictureFiles.h: the encoders).

#include <cstdint>
#include <string>
#include <vector>

struct GreyImage {
    int width { 0 };
    int height { 0 };
    std::vector<std::uint8_t> pixels; // width × height, rows top down
};

namespace BarcodeImages {
// A byte-mode QR code of the bytes as they are.
GreyImage qrBytes(const std::string& bytes);
// A kanji-mode QR code of Shift-JIS bytes.
GreyImage qrKanji(const std::string& shiftJIS);
// Twelve digits; the check digit is added.
GreyImage ean13(const std::string& digits);
// An even number of digits.
GreyImage interleaved2of5(const std::string& digits);
GreyImage blank(int width, int height);
// The image in the middle of a white page of width × height, as a photo of it would hold it.
GreyImage centredOn(const GreyImage& image, int width, int height);

// The file's path; written below the test's home folder.
std::string writePng(const GreyImage& image, const std::string& name);
std::string writeJpeg(const GreyImage& image, const std::string& name);
std::string writeBytes(const std::string& bytes, const std::string& name);
}
