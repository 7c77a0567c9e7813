#pragma once
// Real picture files written by the tests' own encoders: the one PNG writer of the tests, JPEG
// (grey, colour, CMYK and YCCK) through the JPEG library, and GIF through giflib. Bytes are
// returned; BarcodeImages writes them below the test's home folder.

#include <cstdint>
#include <string>
#include <vector>

namespace PictureFiles {

// One PNG chunk as it is written: its four-letter type and its data (the length and CRC are added).
struct PngChunk {
    std::string type;
    std::string data;
};
// A grey PNG of 1 or 8 bits a pixel (pixels are bytes either way; at 1 bit, below 128 is black),
// or one of 4 channels (RGBA). `ancillary` chunks go before the pixel data. An interlaced one
// (Adam7, 8 bits only) stores its pixels in seven passes.
std::string png(int width, int height, int channels, const std::vector<std::uint8_t>& pixels, int bitDepth = 8,
    const std::vector<PngChunk>& ancillary = {}, bool interlaced = false);
// A zTXt chunk holding `text` compressed, under `keyword`.
PngChunk compressedText(const std::string& keyword, const std::string& text);

// A JPEG of 1 (grey) or 3 (RGB) channels.
std::string jpeg(int width, int height, int channels, const std::vector<std::uint8_t>& pixels, int quality = 90);
// The JPEG with two bytes (a line end) before its first quantization table, as some editing
// tools leave it: the JPEG library warns of them and reads on.
std::string withBytesBeforeTables(const std::string& jpeg);
// A four-ink JPEG from C, M, Y, K bytes (0 no ink, 255 full ink), stored as Adobe's tools store it
// (inverted, with their APP14 marker; InvertedYcck also coded as YCCK) or plainly (as is, no marker).
enum class CmykStorage { Inverted, InvertedYcck, Plain };
std::string cmykJpeg(int width, int height, const std::vector<std::uint8_t>& cmyk, CmykStorage storage);

// A GIF of palette indices with its palette (RGB triples, a power of two of them, 2 to 256);
// `transparent` names an index shown transparent (-1: none).
std::string gif(int width, int height, const std::vector<std::uint8_t>& indices, const std::vector<std::uint8_t>& palette,
    bool interlaced = false, int transparent = -1);

}

namespace PictureFiles {

// The pictures of the decoder's test table and the picture fuzz target's seeds: kinds a merchant's
// server really sends and crafted ones, made here. `seed` marks those small enough for the fuzz
// corpus (samples/MakePictureSeeds.cpp writes them there).
struct NamedPicture {
    std::string name;
    std::string bytes;
    bool seed { true };
};
std::vector<NamedPicture> realPictures();
// A picture of QR finder patterns, side × side, each module `module` pixels.
std::string finderPatterns(int side, int module);

}
