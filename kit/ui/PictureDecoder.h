#pragma once
// Pictures as they come from outside (the merchant's logo, product pictures, a scanned file),
// decoded to 8-bit pixels: PNG, JPEG (grey, colour, CMYK and YCCK) and GIF (its first frame).
// Anything else, and anything larger than kMaxPictureSide on a side, is refused with a log line
// saying why; the size is read from the header and refused before any pixel memory is taken.
//
// A picture larger than its bound is decoded scaled down to fit it, so a small file cannot take
// more memory than the bound once decoded: a JPEG is decoded scaled by the JPEG library itself, a
// PNG or GIF is scaled as its rows come (a picture whose rows come out of order, an interlaced
// one, is decoded whole first, one such picture at a time). A picture for a view is bounded by
// maxPicturePixels(); a frame for the barcode reader by a camera's longer side, so that a photo of
// a waybill keeps bars of a pixel or more.
//
// A picture cut short shows what was decoded of it, as the phone shows it: the rest transparent
// (a JPEG's grey, as its library fills it); one cut before its first row of pixels is refused.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr int kMaxPictureSide = 8192;
// A picture file is read only up to this many bytes; a larger one is refused unread.
inline constexpr std::size_t kMaxPictureFileBytes = 32u << 20;
// The pixels a decoded picture may take (4 MiB as RGBA): about a phone screen's, so that a detail
// of forty products, each picture held by its view, stays within a few hundred MB.
inline constexpr std::size_t kDefaultMaxPicturePixels = 1024u * 1024u;

// The bound in pixels of a decoded picture; tests set a small one. Any thread.
std::size_t maxPicturePixels();
void setMaxPicturePixels(std::size_t pixels);

struct DecodedPicture {
    enum class Channels { Grey = 1, RGBA = 4 };
    int width { 0 };
    int height { 0 };
    std::vector<std::uint8_t> pixels; // rows top down, width × height × channels bytes
    // The picture's own size, before any scaling down to the pixel bound.
    int sourceWidth { 0 };
    int sourceHeight { 0 };
    // A PNG or GIF cut short: the rows after the decoded ones are transparent (white when grey).
    bool partial { false };
};

// The size a picture is decoded at: its own, or scaled down, keeping its shape, to at most
// `pixels` pixels and at most `longSide` on its longer side. `pixels` bounds the JPEG library's
// own decode too, which is then scaled on to the bounded size.
struct PictureBound {
    std::size_t pixels { kDefaultMaxPicturePixels };
    int longSide { kMaxPictureSide };
};
// A picture for a view: maxPicturePixels() as it is at the call.
PictureBound viewPictureBound();

// `what` names the picture in the log line (a file name, "downloaded picture"); `why`, when
// given, receives the reason of a refusal ("not a PNG, JPEG or GIF picture").
std::optional<DecodedPicture> decodePicture(const std::uint8_t* data, std::size_t size, DecodedPicture::Channels channels,
    const std::string& what, std::string* why = nullptr, PictureBound bound = viewPictureBound());
// A regular file's bytes, up to kMaxPictureFileBytes, read through NSFileManager's one bounded
// read (never blocking on a pipe or a device put in the file's place); absent otherwise, with its
// reason in `why` when given ("no such file", "it is a folder", "is not a regular file", "is
// beyond the bound of 33554432 bytes (…)").
std::optional<std::vector<std::uint8_t>> readPictureFile(const std::string& path, std::string* why = nullptr);
