/*
 * Builds picture files byte by byte in memory. PNGs are assembled chunk by chunk with zlib, JPEGs
 * go through libjpeg into a memory buffer, and GIFs go through giflib with a callback that appends
 * to a string. png, jpeg, cmykJpeg and gif check their arguments and throw invalid_argument on a
 * mismatch, while library failures throw runtime_error. withBytesBeforeTables and finderPatterns
 * build on these, and realPictures combines them into named pictures: some well formed, some cut
 * short, oversized or padded with extra bytes.
 */
#include "PictureFiles.h"

#include <gif_lib.h>
#include <zlib.h>

#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace {

void appendBigEndian(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// A PNG chunk is length, type, data, then the CRC-32 of type and data together, which leaves out
// the length.
void appendChunk(std::string& out, const std::string& type, const std::string& data)
{
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::string typed = type + data;
    out += typed;
    appendBigEndian(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

// compressBound sizes the buffer for the worst case. compress2 at level 9 writes a zlib stream and
// reports its real length in size, and the string is then cut to that length.
std::string deflated(const std::string& bytes)
{
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
            static_cast<uLong>(bytes.size()), 9)
        != Z_OK)
        throw std::runtime_error("zlib could not compress");
    out.resize(size);
    return out;
}

// This is giflib's output callback. UserData is the string that gif passed to EGifOpen, so every
// write appends there, and returning the full length reports success.
int writeGifBytes(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
    return length;
}

}

namespace PictureFiles {

std::string png(int width, int height, int channels, const std::vector<std::uint8_t>& pixels, int bitDepth,
    const std::vector<PngChunk>& ancillary, bool interlaced)
{
    // Only grey or RGBA at 8 bits, or grey at 1 bit, are written, and interlacing only at 8 bits.
    // pixels always hold one byte per channel, even at 1 bit.
    if ((channels != 1 && channels != 4) || (bitDepth != 1 && bitDepth != 8) || (bitDepth == 1 && channels != 1)
        || (interlaced && bitDepth != 8)
        || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(channels))
        throw std::invalid_argument("no such PNG");
    std::string out = "\x89PNG\r\n\x1a\n";
    std::string header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(height));
    header += static_cast<char>(bitDepth);
    // Colour type 0 is greyscale and 6 is RGBA.
    header += static_cast<char>(channels == 1 ? 0 : 6);
    header += std::string(2, '\0'); // deflate, adaptive filters
    header += static_cast<char>(interlaced ? 1 : 0);
    appendChunk(out, "IHDR", header);
    for (const auto& chunk : ancillary)
        appendChunk(out, chunk.type, chunk.data);
    std::string rows;
    if (interlaced) {
        // Adam7: each pass a picture of its own, of every xStep-th pixel of every yStep-th row.
        constexpr int kPasses[7][4] = { { 0, 0, 8, 8 }, { 4, 0, 8, 8 }, { 0, 4, 4, 8 }, { 2, 0, 4, 4 }, { 0, 2, 2, 4 },
            { 1, 0, 2, 2 }, { 0, 1, 1, 2 } };
        for (const auto& pass : kPasses) {
            // A pass with no pixel inside the image contributes nothing, not even filter bytes.
            // For example, pass two starts at x = 4 and is skipped for a 3-pixel-wide picture.
            if (pass[0] >= width || pass[1] >= height)
                continue;
            for (int y = pass[1]; y < height; y += pass[3]) {
                // Every row of a pass starts with filter byte 0. For a 9 × 9 picture, the first
                // pass holds rows 0 and 8, each with columns 0 and 8.
                rows += '\0';
                for (int x = pass[0]; x < width; x += pass[2])
                    rows.append(reinterpret_cast<const char*>(pixels.data()) + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * static_cast<std::size_t>(channels),
                        static_cast<std::size_t>(channels));
            }
        }
        appendChunk(out, "IDAT", deflated(rows));
        appendChunk(out, "IEND", "");
        return out;
    }
    // At one bit, eight pixels share a byte, rounded up: a width of 9 needs 2 bytes, with the last
    // seven bits left zero.
    const std::size_t rowBytes = bitDepth == 1 ? (static_cast<std::size_t>(width) + 7) / 8 : static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    rows.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        rows += '\0'; // no filter
        const std::uint8_t* row = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
        if (bitDepth == 8) {
            rows.append(reinterpret_cast<const char*>(row), rowBytes);
            continue;
        }
        for (std::size_t byte = 0; byte < rowBytes; ++byte) {
            std::uint8_t packed = 0;
            for (std::size_t bit = 0; bit < 8; ++bit) {
                const std::size_t x = byte * 8 + bit;
                // Values of 128 and over become a set bit, most significant bit first, so pixel 0
                // lands in 0x80.
                if (x < static_cast<std::size_t>(width) && row[x] >= 128)
                    packed |= static_cast<std::uint8_t>(0x80 >> bit);
            }
            rows += static_cast<char>(packed);
        }
    }
    appendChunk(out, "IDAT", deflated(rows));
    appendChunk(out, "IEND", "");
    return out;
}

PngChunk compressedText(const std::string& keyword, const std::string& text)
{
    // zTXt data is the keyword, a null separator, compression method 0, and then the zlib stream.
    return { "zTXt", keyword + std::string(2, '\0') + deflated(text) };
}

namespace {

std::string compressJpeg(int width, int height, int components, J_COLOR_SPACE in, J_COLOR_SPACE stored, bool adobeMarker,
    const std::vector<std::uint8_t>& pixels, int quality)
{
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error(&errors);
    errors.error_exit = [](j_common_ptr) { throw std::runtime_error("the JPEG library could not write the picture"); };
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest allocates its own buffer and sets buffer and size as compression finishes. The
    // bytes are copied into the string before free releases the buffer.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = in;
    jpeg_set_defaults(&info);
    // in and stored may differ, in which case libjpeg converts each row from in to stored as it
    // writes it.
    jpeg_set_colorspace(&info, stored);
    info.write_Adobe_marker = adobeMarker ? TRUE : FALSE;
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const auto stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(components);
    while (info.next_scanline < info.image_height) {
        // One row goes per call, read from next_scanline × stride bytes into the flat vector.
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + info.next_scanline * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

}

std::string jpeg(int width, int height, int channels, const std::vector<std::uint8_t>& pixels, int quality)
{
    if ((channels != 1 && channels != 3) || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(channels))
        throw std::invalid_argument("no such JPEG");
    const auto space = channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // Three channels are stored as YCbCr and one as greyscale, never with an Adobe marker.
    return compressJpeg(width, height, channels, space, channels == 1 ? JCS_GRAYSCALE : JCS_YCbCr, false, pixels, quality);
}

std::string cmykJpeg(int width, int height, const std::vector<std::uint8_t>& cmyk, CmykStorage storage)
{
    if (cmyk.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        throw std::invalid_argument("no such JPEG");
    std::vector<std::uint8_t> stored = cmyk;
    // Any storage but Plain inverts every ink, so 255 becomes 0, and writes the Adobe marker.
    // InvertedYcck also converts to YCCK on writing.
    if (storage != CmykStorage::Plain)
        for (auto& ink : stored)
            ink = static_cast<std::uint8_t>(255 - ink);
    return compressJpeg(width, height, 4, JCS_CMYK, storage == CmykStorage::InvertedYcck ? JCS_YCCK : JCS_CMYK,
        storage != CmykStorage::Plain, stored, 95);
}

std::string gif(int width, int height, const std::vector<std::uint8_t>& indices, const std::vector<std::uint8_t>& palette,
    bool interlaced, int transparent)
{
    // The palette must be whole triples forming a power of two from 2 to 256 colours. 12 bytes
    // give 4 colours and are accepted, while 12 colours fail because 12 & 11 = 8.
    const int colours = static_cast<int>(palette.size() / 3);
    if (indices.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) || colours < 2 || colours > 256
        || (colours & (colours - 1)) || palette.size() % 3)
        throw std::invalid_argument("no such GIF");
    std::string out;
    int error = 0;
    GifFileType* file = EGifOpen(&out, writeGifBytes, &error);
    if (!file)
        throw std::runtime_error("giflib could not start a GIF");
    std::vector<GifColorType> entries(static_cast<std::size_t>(colours));
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i] = { palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2] };
    ColorMapObject* map = GifMakeMapObject(colours, entries.data());
    EGifSetGifVersion(file, true);
    // Each later step runs only while ok holds, so one failure skips the rest yet still reaches
    // the map release and the close below.
    bool ok = map && EGifPutScreenDesc(file, width, height, 8, 0, map) == GIF_OK;
    // A negative transparent index adds no graphics control extension; otherwise the extension
    // goes before the image descriptor.
    if (ok && transparent >= 0) {
        GraphicsControlBlock control {};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.TransparentColor = transparent;
        GifByteType extension[4];
        const auto length = EGifGCBToExtension(&control, extension);
        ok = EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_OK;
    }
    ok = ok && EGifPutImageDesc(file, 0, 0, width, height, interlaced, nullptr) == GIF_OK;
    std::vector<int> order;
    if (interlaced) {
        // Interlaced rows are written in four passes; for a height of 9 the order is 0, 8, 4, 2,
        // 6, 1, 3, 5, 7.
        for (auto [start, step] : { std::pair { 0, 8 }, { 4, 8 }, { 2, 4 }, { 1, 2 } })
            for (int y = start; y < height; y += step)
                order.push_back(y);
    } else {
        for (int y = 0; y < height; ++y)
            order.push_back(y);
    }
    for (int y : order) {
        if (!ok)
            break;
        auto* row = const_cast<GifPixelType*>(indices.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width));
        ok = EGifPutLine(file, row, width) == GIF_OK;
    }
    GifFreeMapObject(map);
    // The file is closed even after a failed step, and either failure throws.
    if (EGifCloseFile(file, &error) != GIF_OK || !ok)
        throw std::runtime_error("giflib could not write the GIF");
    return out;
}

}

namespace PictureFiles {

std::string withBytesBeforeTables(const std::string& jpeg)
{
    // The search starts at offset 2, past the first two bytes, and "\r\n" goes right before the
    // first match.
    const auto tables = jpeg.find("\xFF\xDB", 2);
    if (tables == std::string::npos)
        throw std::runtime_error("a JPEG without quantization tables");
    std::string edited = jpeg;
    edited.insert(tables, "\r\n");
    return edited;
}

std::string finderPatterns(int side, int module)
{
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 255);
    const int tile = 8 * module; // seven modules of pattern, one of space
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // mx and my are the module column and row within the tile. The eighth module of each
            // tile stays white, which keeps neighbouring patterns apart.
            const int mx = (x % tile) / module, my = (y % tile) / module;
            if (mx >= 7 || my >= 7)
                continue;
            // ring is the square distance from the centre module: ring 3 is the dark border, ring
            // 2 the white gap, and rings 0 and 1 the dark 3 × 3 core.
            const int ring = std::max(std::abs(mx - 3), std::abs(my - 3));
            if (ring == 3 || ring <= 1)
                grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(side) + static_cast<std::size_t>(x)] = 0;
        }
    }
    // At side 512 with module 4, each tile is 32 pixels, so 16 × 16 patterns fill the page,
    // written as a one-bit PNG.
    return png(side, side, 1, grey, 1);
}

std::vector<NamedPicture> realPictures()
{
    std::vector<NamedPicture> pictures;
    // Four colours in a 4 × 3 GIF; index 3 is transparent.
    const std::vector<std::uint8_t> palette { 255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9 };
    // Every row holds indices 0 to 3, so every row ends on the transparent colour.
    pictures.push_back({ "gif-4x3.gif", gif(4, 3, { 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3 }, palette, false, 3) });
    std::vector<std::uint8_t> stripes(static_cast<std::size_t>(9 * 9));
    // Row parity picks the index, so rows alternate between the first two palette colours.
    for (std::size_t i = 0; i < stripes.size(); ++i)
        stripes[i] = static_cast<std::uint8_t>((i / 9) % 2);
    pictures.push_back({ "gif-interlaced-9x9.gif", gif(9, 9, stripes, palette, true) });

    // Cyan ink alone, 16 × 8, as each kind of four-ink JPEG stores it.
    std::vector<std::uint8_t> cyan(16 * 8 * 4, 0);
    // Only the first of every four bytes is set; the other three inks stay 0.
    for (std::size_t i = 0; i < cyan.size(); i += 4)
        cyan[i] = 255;
    pictures.push_back({ "jpeg-cmyk-inverted.jpg", cmykJpeg(16, 8, cyan, CmykStorage::Inverted) });
    pictures.push_back({ "jpeg-ycck-inverted.jpg", cmykJpeg(16, 8, cyan, CmykStorage::InvertedYcck) });
    pictures.push_back({ "jpeg-cmyk-plain.jpg", cmykJpeg(16, 8, cyan, CmykStorage::Plain) });

    // Orange, 16 × 16, with bytes an old editing tool left before the end marker.
    std::vector<std::uint8_t> orange(16 * 16 * 3);
    for (std::size_t i = 0; i < orange.size(); i += 3) {
        orange[i] = 255;
        orange[i + 1] = 140;
    }
    auto extraneous = jpeg(16, 16, 3, orange);
    // The three bytes go in two bytes from the end, ahead of the closing marker.
    extraneous.insert(extraneous.size() - 2, "\x00\x11\x22", 3);
    pictures.push_back({ "jpeg-extraneous-bytes.jpg", extraneous });
    pictures.push_back({ "jpeg-bytes-before-tables.jpg", withBytesBeforeTables(jpeg(16, 16, 3, orange)) });

    // Cut short halfway through their pixel data.
    std::vector<std::uint8_t> noise(64 * 64);
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 24);
    auto fullJpeg = jpeg(64, 64, 1, noise);
    // The cut falls at two thirds of the encoded size, rounded down, wherever that lands in the
    // data.
    pictures.push_back({ "jpeg-truncated-rows.jpg", fullJpeg.substr(0, fullJpeg.size() * 2 / 3) });
    auto fullPng = png(64, 64, 1, noise);
    pictures.push_back({ "png-truncated-rows.png", fullPng.substr(0, fullPng.size() * 2 / 3) });

    // Interlaced: small, shown whole; large, scaled down from the rows of its last pass.
    pictures.push_back({ "png-interlaced-9x9.png", png(9, 9, 1, std::vector<std::uint8_t>(noise.begin(), noise.begin() + 81), 8, {}, true) });
    std::vector<std::uint8_t> band(static_cast<std::size_t>(2048) * 2048, 255);
    // The band starts at row 1024, the middle of the 2048 rows.
    std::fill(band.begin() + 1024 * 2048, band.begin() + 1040 * 2048, 0); // a black band of 16 rows
    pictures.push_back({ "png-interlaced-2048.png", png(2048, 2048, 1, band, 8, {}, true), false });

    // 8 KB that claims 8192 × 8192 one-bit pixels: 256 MiB as RGBA if decoded whole.
    std::vector<std::uint8_t> white(static_cast<std::size_t>(8192) * 8192, 255);
    for (std::size_t x = 0; x < 8192; ++x)
        white[4096 * 8192 + x] = 0; // one black line across the middle
    // Not a fuzz seed: its 64 M pixels take seconds an input in the sanitizer build.
    pictures.push_back({ "png-1bit-8192.png", png(8192, 8192, 1, white, 1), false });
    white = {};

    // Text chunks that inflate to far more than the picture: kept small as a seed, large as the
    // merchant's logo was.
    const std::vector<std::uint8_t> pixel { 0, 0, 0, 255 };
    // 20 chunks of 64 KiB each inflate to 1.25 MiB of text around a single pixel.
    std::vector<PngChunk> fewTexts(20, compressedText("Comment", std::string(64 << 10, 'a')));
    pictures.push_back({ "png-ztxt-few.png", png(1, 1, 4, pixel, 8, fewTexts) });
    // 400 copies of one 1 MiB chunk inflate to 400 MiB in total.
    std::vector<PngChunk> manyTexts(400, compressedText("Comment", std::string(1 << 20, 'a')));
    manyTexts.push_back({ "iCCP", std::string("profile") + std::string(2, '\0') + std::string(100, 'x') });
    // Passing the length keeps the null byte between keyword and text, where a plain literal would
    // stop.
    manyTexts.push_back({ "tEXt", std::string("Title\0logo", 10) });
    pictures.push_back({ "png-ztxt-heavy.png", png(1, 1, 4, pixel, 8, manyTexts), false });

    pictures.push_back({ "qr-finder-512.png", finderPatterns(512, 4) });
    pictures.push_back({ "qr-finder-8192.png", finderPatterns(8192, 8), false });
    // A GIF whose screen claims 9000 × 9000, and nothing more.
    pictures.push_back({ "gif-9000-square.gif", std::string("GIF89a\x28\x23\x28\x23\x00\x00\x00;", 14) });
    pictures.push_back({ "not-a-picture.txt", "Dear merchant, your picture follows.\n" });
    return pictures;
}

}
