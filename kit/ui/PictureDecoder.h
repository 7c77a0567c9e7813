#pragma once
// Pictures as they come from outside (the merchant's logo, product pictures, a scanned file),
// decoded to 8-bit pixels: PNG and JPEG only. Anything else, anything damaged, and anything
// larger than kMaxPictureSide on a side is refused with a log line saying why; the size is read
// from the header and refused before any pixel memory is taken.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr int kMaxPictureSide = 8192;
// A picture file is read only up to this many bytes; a larger one is refused unread.
inline constexpr std::size_t kMaxPictureFileBytes = 32u << 20;

struct DecodedPicture {
    enum class Channels { Grey = 1, RGBA = 4 };
    int width { 0 };
    int height { 0 };
    std::vector<std::uint8_t> pixels; // rows top down, width × height × channels bytes
};

// `what` names the picture in the log line (a file name, "downloaded picture").
std::optional<DecodedPicture> decodePicture(const std::uint8_t* data, std::size_t size, DecodedPicture::Channels channels,
    const std::string& what);
// A regular file's bytes, up to kMaxPictureFileBytes; absent (and logged when it exists but is
// refused) otherwise.
std::optional<std::vector<std::uint8_t>> readPictureFile(const std::string& path);
