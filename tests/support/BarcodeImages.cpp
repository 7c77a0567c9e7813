/*
 * Draws barcodes as grey images, black 0 on white 255, and writes them to files below the home
 * folder. QR codes are libqrencode module grids scaled up. EAN-13 builds a '1'/'0' module string
 * that widthsOfModules turns into runs of pixel widths for fromWidths to paint, while Interleaved
 * 2 of 5 builds its widths directly. centredOn sets an image on a larger white page, and writePng
 * and writeJpeg encode through PictureFiles before writeBytes stores the bytes.
 */
#include "BarcodeImages.h"

#include "PictureFiles.h"
#include "foundation/NSPathUtilities.h"

#include <qrencode.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

constexpr int kQuiet = 40;
constexpr int kBarHeight = 80;

// Takes the libqrencode result, frees it once drawn, and throws if it is null. Each module becomes
// a 4 × 4 block inside a 4-module white border, so 21 modules give (21 + 8) × 4 = 116 pixels a
// side.
GreyImage fromQRcode(QRcode* code)
{
    if (!code)
        throw std::runtime_error("libqrencode could not encode the text");
    constexpr int scale = 4, margin = 4;
    int size = (code->width + 2 * margin) * scale;
    GreyImage image { size, size, std::vector<std::uint8_t>(static_cast<size_t>(size) * size, 255) };
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            if (!(code->data[y * code->width + x] & 1))
                continue;
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx)
                    image.pixels[static_cast<size_t>((y + margin) * scale + dy) * size + (x + margin) * scale + dx] = 0;
        }
    }
    QRcode_free(code);
    return image;
}

// Bars and spaces as widths in pixels, starting with a bar, between quiet zones.
GreyImage fromWidths(const std::vector<int>& widths)
{
    int width = 2 * kQuiet;
    for (int w : widths)
        width += w;
    GreyImage image { width, kBarHeight, std::vector<std::uint8_t>(static_cast<size_t>(width) * kBarHeight, 255) };
    // Widths alternate bar, space, bar from the left quiet zone, so the even indices are always
    // bars.
    int x = kQuiet;
    bool bar = true;
    for (int w : widths) {
        if (bar)
            for (int y = 0; y < kBarHeight; ++y)
                std::fill_n(image.pixels.begin() + static_cast<long>(y) * width + x, w, 0);
        x += w;
        bar = !bar;
    }
    return image;
}

// Modules as '1' (bar) and '0' (space), each `scale` pixels wide.
std::vector<int> widthsOfModules(const std::string& modules, int scale)
{
    std::vector<int> widths;
    char last = '0';
    for (char module : modules) {
        // Equal neighbours merge, so "1100" at scale 3 gives {6, 6}. The first width is always
        // painted as a bar, so the string must begin with '1'.
        if (module == last && !widths.empty())
            widths.back() += scale;
        else
            widths.push_back(scale);
        last = module;
    }
    return widths;
}

std::string pathFor(const std::string& name)
{
    // The folder is created on each call, and create_directories throws if it cannot be made.
    auto folder = std::filesystem::path(NSHomeDirectory()) / "barcodes";
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

}

namespace BarcodeImages {

GreyImage qrBytes(const std::string& bytes)
{
    // Version 0 lets libqrencode choose the smallest version that fits, and passing the size keeps
    // any null bytes.
    return fromQRcode(QRcode_encodeData(static_cast<int>(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.data()), 0, QR_ECLEVEL_M));
}

GreyImage qrKanji(const std::string& shiftJIS)
{
    return fromQRcode(QRcode_encodeString(shiftJIS.c_str(), 0, QR_ECLEVEL_M, QR_MODE_KANJI, 1));
}

GreyImage ean13(const std::string& digits)
{
    static const char* left[10] = { "0001101", "0011001", "0010011", "0111101", "0100011", "0110001", "0101111", "0111011", "0110111", "0001011" };
    static const char* parity[10] = { "LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG", "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL" };
    int sum = 0;
    // Only the first twelve characters are read, and they must be digits, weighted 1, 3, 1 and so
    // on. "123456789012" sums to 92, so the check digit is (10 − 2) % 10 = 8.
    for (size_t i = 0; i < 12; ++i)
        sum += (digits[i] - '0') * (i % 2 ? 3 : 1);
    std::string all = digits + char('0' + (10 - sum % 10) % 10);
    auto right = [](int d) { // the complement of the left code
        std::string code = left[d];
        for (char& c : code)
            c = c == '0' ? '1' : '0';
        return code;
    };
    std::string modules = "101";
    for (int i = 1; i <= 6; ++i) {
        int d = all[i] - '0';
        // G codes are the right codes reversed.
        std::string g = right(d);
        std::reverse(g.begin(), g.end());
        // The first digit is never drawn itself; its parity row picks L or G for each of digits
        // one to six.
        modules += parity[all[0] - '0'][i - 1] == 'L' ? std::string(left[d]) : g;
    }
    modules += "01010";
    for (int i = 7; i <= 12; ++i)
        modules += right(all[i] - '0');
    modules += "101";
    // There are 95 modules in all, which is 285 pixels at scale 3 and 365 with both quiet zones.
    return fromWidths(widthsOfModules(modules, 3));
}

GreyImage interleaved2of5(const std::string& digits)
{
    static const char* patterns[10] = { "nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw", "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn" };
    constexpr int narrow = 3, wide = 9;
    std::vector<int> widths { narrow, narrow, narrow, narrow };
    for (size_t i = 0; i + 1 < digits.size(); i += 2) {
        for (int k = 0; k < 5; ++k) {
            // The first digit of a pair sets the five bars and the second sets the spaces between
            // them. An odd last digit is dropped by the loop bound.
            widths.push_back(patterns[digits[i] - '0'][k] == 'w' ? wide : narrow);
            widths.push_back(patterns[digits[i + 1] - '0'][k] == 'w' ? wide : narrow);
        }
    }
    widths.insert(widths.end(), { wide, narrow, narrow });
    return fromWidths(widths);
}

GreyImage blank(int width, int height)
{
    return { width, height, std::vector<std::uint8_t>(static_cast<size_t>(width) * height, 255) };
}

GreyImage centredOn(const GreyImage& image, int width, int height)
{
    if (image.width > width || image.height > height)
        throw std::runtime_error("the page is smaller than the image");
    GreyImage page = blank(width, height);
    // Offsets round down, so a 100-wide image on a 301-wide page starts at column 100, leaving 101
    // white columns on its right.
    const int left = (width - image.width) / 2, top = (height - image.height) / 2;
    for (int y = 0; y < image.height; ++y)
        std::copy_n(image.pixels.begin() + static_cast<long>(y) * image.width, image.width,
            page.pixels.begin() + static_cast<long>(top + y) * width + left);
    return page;
}

std::string writePng(const GreyImage& image, const std::string& name)
{
    return writeBytes(PictureFiles::png(image.width, image.height, 1, image.pixels), name);
}

std::string writeJpeg(const GreyImage& image, const std::string& name)
{
    return writeBytes(PictureFiles::jpeg(image.width, image.height, 1, image.pixels), name);
}

std::string writeBytes(const std::string& bytes, const std::string& name)
{
    auto path = pathFor(name);
    std::ofstream file(path, std::ios::binary);
    file << bytes;
    if (!file.flush())
        throw std::runtime_error("cannot write " + path);
    return path;
}

}
