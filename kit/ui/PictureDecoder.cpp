#include "ui/PictureDecoder.h"

#include "foundation/NSLog.h"

#include <png.h>
#include <turbojpeg.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

// Decoders made for hostile input: libpng (its simplified reader) and libjpeg-turbo (its
// TurboJPEG interface), both kept up by their projects and by Debian and fuzzed continuously
// upstream. stb_image, even limited to PNG and JPEG and to a maximum size, keeps a JPEG decoder
// with known faults on crafted input (a write past a Huffman table, a shift by 32) and no one
// fuzzing it for us; the two libraries cost two common packages and this file.
//
// Both report the size from the header alone, so a picture over the bound is refused before any
// pixel memory is taken. Damage is refused rather than shown in part: a JPEG warning (a truncated
// or corrupt stream) stops the decoder, and so does a progressive JPEG of more scans than any
// real one has (they cost time out of proportion to their size).

namespace {

constexpr std::uint8_t kPNGSignature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
constexpr std::uint8_t kJPEGSignature[] = { 0xFF, 0xD8, 0xFF };

bool startsWith(const std::uint8_t* data, std::size_t size, const std::uint8_t* prefix, std::size_t length)
{
    return size >= length && std::memcmp(data, prefix, length) == 0;
}

std::optional<DecodedPicture> refuse(const std::string& what, const std::string& why)
{
    NSLog("picture refused: %@ (%@)", why, what);
    return std::nullopt;
}

bool withinBound(long width, long height)
{
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide;
}

std::string sizeText(long width, long height)
{
    return std::to_string(width) + " x " + std::to_string(height) + " is beyond " + std::to_string(kMaxPictureSide)
        + " x " + std::to_string(kMaxPictureSide);
}

std::optional<DecodedPicture> decodePNG(const std::uint8_t* data, std::size_t size, DecodedPicture::Channels channels,
    const std::string& what)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        return refuse(what, std::string("damaged PNG (") + image.message + ")");
    if (!withinBound(image.width, image.height)) {
        png_image_free(&image);
        return refuse(what, sizeText(image.width, image.height));
    }
    image.format = channels == DecodedPicture::Channels::Grey ? PNG_FORMAT_GRAY : PNG_FORMAT_RGBA;
    DecodedPicture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.pixels.resize(PNG_IMAGE_SIZE(image));
    // A grey picture is for the barcode reader: transparency reads as white paper.
    const png_color paper { 255, 255, 255 };
    if (!png_image_finish_read(&image, &paper, picture.pixels.data(), 0, nullptr))
        return refuse(what, std::string("damaged PNG (") + image.message + ")");
    return picture;
}

struct TurboJPEGHandle {
    void operator()(void* handle) const { tjDestroy(handle); }
};

std::optional<DecodedPicture> decodeJPEG(const std::uint8_t* data, std::size_t size, DecodedPicture::Channels channels,
    const std::string& what)
{
    if (size > static_cast<std::size_t>(ULONG_MAX))
        return refuse(what, "too large");
    std::unique_ptr<void, TurboJPEGHandle> handle(tjInitDecompress());
    if (!handle)
        return refuse(what, "no JPEG decoder");
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(handle.get(), data, static_cast<unsigned long>(size), &width, &height, &subsampling, &colourspace) != 0)
        return refuse(what, std::string("damaged JPEG (") + tjGetErrorStr2(handle.get()) + ")");
    if (!withinBound(width, height))
        return refuse(what, sizeText(width, height));
    const bool grey = channels == DecodedPicture::Channels::Grey;
    DecodedPicture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * (grey ? 1 : 4));
    if (tjDecompress2(handle.get(), data, static_cast<unsigned long>(size), picture.pixels.data(), width, 0, height,
            grey ? TJPF_GRAY : TJPF_RGBA, TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0)
        return refuse(what, std::string("damaged JPEG (") + tjGetErrorStr2(handle.get()) + ")");
    return picture;
}

} // namespace

std::optional<DecodedPicture> decodePicture(const std::uint8_t* data, std::size_t size, DecodedPicture::Channels channels,
    const std::string& what)
{
    if (!data || size == 0)
        return refuse(what, "no bytes");
    if (startsWith(data, size, kPNGSignature, sizeof kPNGSignature))
        return decodePNG(data, size, channels, what);
    if (startsWith(data, size, kJPEGSignature, sizeof kJPEGSignature))
        return decodeJPEG(data, size, channels, what);
    return refuse(what, "not a PNG or JPEG picture");
}

std::optional<std::vector<std::uint8_t>> readPictureFile(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    auto size = std::filesystem::file_size(path, error);
    if (error)
        return std::nullopt;
    if (size > kMaxPictureFileBytes) {
        NSLog("picture refused: %@ bytes is beyond the bound of %@ (%@)", std::to_string(size),
            std::to_string(kMaxPictureFileBytes), path);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}
