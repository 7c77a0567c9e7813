#include "ui/PictureDecoder.h"

#include "foundation/NSFileManager.h"
#include "foundation/NSLog.h"

#include <gif_lib.h>
#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <mutex>
#include <tuple>

// Decoders made for hostile input: libpng, libjpeg-turbo (its TurboJPEG interface) and giflib,
// kept up by their projects and by Debian and fuzzed continuously upstream.
//
// All three report the size from the header alone, so a picture over the side bound is refused
// before any pixel memory is taken. A warning the JPEG library recovers from (extraneous bytes
// before a marker, a stream cut short) is not a refusal; a progressive JPEG of more scans than
// any real one has is (they cost time out of proportion to their size).

namespace {

constexpr std::uint8_t kPNGSignature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
constexpr std::uint8_t kJPEGSignature[] = { 0xFF, 0xD8, 0xFF };
constexpr std::uint8_t kGIFSignature87[] = { 'G', 'I', 'F', '8', '7', 'a' };
constexpr std::uint8_t kGIFSignature89[] = { 'G', 'I', 'F', '8', '9', 'a' };

std::atomic<std::size_t> s_maxPicturePixels { kDefaultMaxPicturePixels };
// Pictures decoded whole before they are scaled (a GIF's palette indices, an interlaced PNG scaled
// by less than half) take up to 64 MiB: one at a time.
std::mutex s_wholeDecodeMutex;

bool startsWith(const std::uint8_t* data, std::size_t size, const std::uint8_t* prefix, std::size_t length)
{
    return size >= length && std::memcmp(data, prefix, length) == 0;
}

struct Refusal {
    const std::string& what;
    std::string* why;

    std::optional<DecodedPicture> operator()(const std::string& reason) const
    {
        NSLog("picture refused: %@ (%@)", reason, what);
        if (why)
            *why = reason;
        return std::nullopt;
    }
};

bool withinBound(long width, long height)
{
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide;
}

std::string sizeText(long width, long height)
{
    return std::to_string(width) + " x " + std::to_string(height) + " is beyond " + std::to_string(kMaxPictureSide)
        + " x " + std::to_string(kMaxPictureSide);
}

// The size a picture is decoded at: its own, or scaled down (keeping its shape) to the bound.
std::pair<int, int> boundedSize(int width, int height, const PictureBound& limit)
{
    const double bound = static_cast<double>(std::max<std::size_t>(1, limit.pixels));
    const long long longSide = std::max(1, limit.longSide);
    const double pixels = static_cast<double>(width) * height;
    const long long longer = std::max(width, height);
    if (pixels <= bound && longer <= longSide)
        return { width, height };
    int w = width, h = height;
    if (longer > longSide) {
        w = static_cast<int>(width * longSide / longer);
        h = static_cast<int>(height * longSide / longer);
    }
    if (static_cast<double>(w) * h > bound) {
        const double factor = std::sqrt(bound / pixels);
        w = static_cast<int>(width * factor);
        h = static_cast<int>(height * factor);
    }
    w = std::max(1, w);
    h = std::max(1, h);
    while (static_cast<double>(w) * h > bound && (w > 1 || h > 1)) {
        if (w >= h && w > 1)
            --w;
        else
            --h;
    }
    return { w, h };
}

// Takes a picture's RGBA rows in order, top down, and keeps them in the channels asked for, at
// the bounded size: each kept pixel is the average of the block of source pixels it covers.
class PictureRows {
public:
    // `rowsComing`: the rows that will be taken, when fewer than the picture's (every other row of
    // an interlaced picture scaled down by half or more); they are spread over its height.
    PictureRows(int width, int height, DecodedPicture::Channels channels, const PictureBound& bound, int rowsComing = 0)
        : m_channels(channels)
        , m_rowsComing(rowsComing > 0 ? rowsComing : height)
    {
        m_picture.sourceWidth = width;
        m_picture.sourceHeight = height;
        std::tie(m_picture.width, m_picture.height) = boundedSize(width, height, bound);
        m_picture.pixels.assign(static_cast<std::size_t>(m_picture.width) * static_cast<std::size_t>(m_picture.height)
                * static_cast<std::size_t>(channels),
            0);
        if (channels == DecodedPicture::Channels::Grey)
            std::fill(m_picture.pixels.begin(), m_picture.pixels.end(), 255);
        if (scaled() || m_rowsComing != height) {
            m_columnOf.resize(static_cast<std::size_t>(width));
            m_columnSpan.assign(static_cast<std::size_t>(m_picture.width), 0);
            for (int x = 0; x < width; ++x) {
                const int column = static_cast<int>(static_cast<long long>(x) * m_picture.width / width);
                m_columnOf[static_cast<std::size_t>(x)] = column;
                ++m_columnSpan[static_cast<std::size_t>(column)];
            }
            m_sums.assign(static_cast<std::size_t>(m_picture.width) * 4, 0);
        }
    }

    int width() const { return m_picture.sourceWidth; }
    int height() const { return m_rowsComing; }
    int rowsTaken() const { return m_next; }

    // The next row: width() × 4 bytes of RGBA.
    void take(const std::uint8_t* rgba)
    {
        if (m_next >= height())
            return;
        const int row = m_next++;
        if (!scaled() && m_rowsComing == m_picture.sourceHeight) {
            keep(row, rgba);
            return;
        }
        const int target = targetRow(row);
        for (int x = 0; x < width(); ++x) {
            auto* sum = &m_sums[static_cast<std::size_t>(m_columnOf[static_cast<std::size_t>(x)]) * 4];
            for (int c = 0; c < 4; ++c)
                sum[c] += rgba[x * 4 + c];
        }
        ++m_rowsInSum;
        if (m_next == height() || targetRow(m_next) != target)
            flush(target);
    }

    // The rows not taken are left transparent.
    DecodedPicture finish()
    {
        if (m_next < height()) {
            m_picture.partial = true;
            std::vector<std::uint8_t> clear(static_cast<std::size_t>(width()) * 4, 0);
            while (m_next < height())
                take(clear.data());
        }
        return std::move(m_picture);
    }

private:
    bool scaled() const { return m_picture.width != m_picture.sourceWidth || m_picture.height != m_picture.sourceHeight; }
    int targetRow(int row) const { return static_cast<int>(static_cast<long long>(row) * m_picture.height / height()); }

    void flush(int target)
    {
        std::vector<std::uint8_t> averaged(static_cast<std::size_t>(m_picture.width) * 4);
        for (int x = 0; x < m_picture.width; ++x) {
            const std::uint32_t count = static_cast<std::uint32_t>(m_rowsInSum) * m_columnSpan[static_cast<std::size_t>(x)];
            for (int c = 0; c < 4; ++c) {
                auto& sum = m_sums[static_cast<std::size_t>(x) * 4 + static_cast<std::size_t>(c)];
                averaged[static_cast<std::size_t>(x) * 4 + static_cast<std::size_t>(c)]
                    = static_cast<std::uint8_t>(count ? (sum + count / 2) / count : 0);
                sum = 0;
            }
        }
        m_rowsInSum = 0;
        keep(target, averaged.data());
    }

    void keep(int row, const std::uint8_t* rgba)
    {
        const auto width = static_cast<std::size_t>(m_picture.width);
        std::uint8_t* out = m_picture.pixels.data() + static_cast<std::size_t>(row) * width * static_cast<std::size_t>(m_channels);
        if (m_channels == DecodedPicture::Channels::RGBA) {
            std::memcpy(out, rgba, width * 4);
            return;
        }
        // A grey picture is for the barcode reader: transparency reads as white paper.
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint8_t* p = rgba + x * 4;
            const std::uint32_t luminance = (p[0] * 77u + p[1] * 150u + p[2] * 29u + 128u) >> 8;
            out[x] = static_cast<std::uint8_t>((luminance * p[3] + 255u * (255u - p[3]) + 127u) / 255u);
        }
    }

    DecodedPicture::Channels m_channels;
    int m_rowsComing;
    DecodedPicture m_picture;
    int m_next { 0 };
    std::vector<int> m_columnOf;
    std::vector<std::uint32_t> m_columnSpan;
    std::vector<std::uint32_t> m_sums;
    int m_rowsInSum { 0 };
};

// --- PNG ---

// Chunks that describe a picture rather than make it: never inflated, never kept.
constexpr png_byte kSkippedPNGChunks[] = {
    't', 'E', 'X', 't', '\0',
    'z', 'T', 'X', 't', '\0',
    'i', 'T', 'X', 't', '\0',
    'i', 'C', 'C', 'P', '\0',
};
// Ancillary chunks kept at all (palette transparency, gamma and the like), and the bytes any one
// chunk but the pixel data may take.
constexpr png_uint_32 kPNGChunkCacheMax = 64;
constexpr png_alloc_size_t kPNGChunkMallocMax = 1u << 20;

struct PNGSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset { 0 };
    bool inPixelData { false };
    bool ended { false };
    char message[128] {};
};

void readPNGBytes(png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<PNGSource*>(png_get_io_ptr(png));
    if (source->ended)
        png_error(png, "the picture ends early");
    // A picture cut short inside its pixel data still yields the rows before the cut: the bytes
    // there are, then nothing (which the inflater refuses), then the end.
    const std::size_t available = std::min<std::size_t>(length, source->size - source->offset);
    std::memcpy(out, source->data + source->offset, available);
    std::memset(out + available, 0, length - available);
    source->offset += available;
    if (available < length) {
        if (source->inPixelData)
            source->ended = true;
        else
            png_error(png, "the picture ends early");
    }
}

void failPNG(png_structp png, png_const_charp message)
{
    auto* source = static_cast<PNGSource*>(png_get_error_ptr(png));
    std::snprintf(source->message, sizeof source->message, "%s", message);
    png_longjmp(png, 1);
}

void ignorePNGWarning(png_structp, png_const_charp) { }

struct PNGReader {
    png_structp png { nullptr };
    png_infop info { nullptr };
    ~PNGReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// What survives a jump out of libpng lives here, not in the decoding function's own variables.
struct PNGDecoding {
    PNGDecoding(const std::uint8_t* data, std::size_t size)
        : source { data, size }
        , wholeDecode(s_wholeDecodeMutex, std::defer_lock)
    {
    }
    PNGSource source;
    std::unique_lock<std::mutex> wholeDecode;
    std::optional<PictureRows> rows;
    std::vector<std::uint8_t> row;
    std::vector<std::uint8_t> whole; // interlaced only
    int passes { 1 };
    int rowsDecoded { 0 };
    std::string refusal;
};

std::optional<DecodedPicture> decodePNG(const std::uint8_t* data, std::size_t size, DecodedPicture::Channels channels,
    const PictureBound& bound, const Refusal& refuse)
{
    const auto decoding = std::make_unique<PNGDecoding>(data, size);
    PNGDecoding* const state = decoding.get();
    PNGReader reader;
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state->source, failPNG, ignorePNGWarning);
    if (!reader.png)
        return refuse("no PNG decoder");
    reader.info = png_create_info_struct(reader.png);
    if (!reader.info)
        return refuse("no PNG decoder");
    png_structp const png = reader.png;
    png_infop const info = reader.info;

    if (setjmp(png_jmpbuf(png))) {
        if (state->rows && state->rowsDecoded > 0) {
            if (!state->whole.empty()) {
                for (int y = 0; y < state->rows->height(); ++y)
                    state->rows->take(state->whole.data() + static_cast<std::size_t>(y) * state->row.size());
            }
            return state->rows->finish();
        }
        if (!state->refusal.empty())
            return refuse(state->refusal);
        return refuse(std::string("damaged PNG (") + state->source.message + ")");
    }
    png_set_read_fn(png, &state->source, readPNGBytes);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkippedPNGChunks, 4);
    png_set_chunk_cache_max(png, kPNGChunkCacheMax);
    png_set_chunk_malloc_max(png, kPNGChunkMallocMax);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!withinBound(width, height)) {
        state->refusal = sizeText(width, height);
        png_error(png, "beyond the bound");
    }
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    const bool interlaced = png_get_interlace_type(png, info) == PNG_INTERLACE_ADAM7;
    // The last of an interlaced picture's seven passes holds every other row whole: a picture
    // scaled down by half or more is made of those alone, and needs no buffer of its own size.
    const bool lastPassOnly = interlaced && height >= 2
        && static_cast<png_uint_32>(boundedSize(static_cast<int>(width), static_cast<int>(height), bound).second) * 2 <= height;
    if (interlaced && !lastPassOnly)
        state->passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 4) {
        state->refusal = "damaged PNG (unexpected row layout)";
        png_error(png, "unexpected row layout");
    }
    state->row.resize(static_cast<std::size_t>(width) * 4);
    if (lastPassOnly) {
        constexpr int kLastPass = 6;
        state->rows.emplace(static_cast<int>(width), static_cast<int>(height), channels, bound,
            static_cast<int>(PNG_PASS_ROWS(height, kLastPass)));
        state->source.inPixelData = true;
        for (int pass = 0; pass <= kLastPass; ++pass) {
            if (PNG_PASS_COLS(width, pass) == 0)
                continue;
            for (png_uint_32 y = 0; y < PNG_PASS_ROWS(height, pass); ++y) {
                png_read_row(png, state->row.data(), nullptr);
                if (pass == kLastPass) {
                    ++state->rowsDecoded;
                    state->rows->take(state->row.data());
                }
            }
        }
        return state->rows->finish();
    }
    state->rows.emplace(static_cast<int>(width), static_cast<int>(height), channels, bound);
    state->source.inPixelData = true;
    if (state->passes > 1) {
        // Scaled by less than half: at most four times the pixel bound, one such picture at a time.
        state->wholeDecode.lock();
        state->whole.assign(static_cast<std::size_t>(width) * 4 * height, 0);
        for (int pass = 0; pass < state->passes; ++pass) {
            for (png_uint_32 y = 0; y < height; ++y) {
                png_read_row(png, state->whole.data() + static_cast<std::size_t>(y) * state->row.size(), nullptr);
                ++state->rowsDecoded;
            }
        }
        for (png_uint_32 y = 0; y < height; ++y)
            state->rows->take(state->whole.data() + static_cast<std::size_t>(y) * state->row.size());
    } else {
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, state->row.data(), nullptr);
            ++state->rowsDecoded;
            state->rows->take(state->row.data());
        }
    }
    return state->rows->finish();
}

// --- JPEG ---

struct TurboJPEGHandle {
    void operator()(void* handle) const { tjDestroy(handle); }
};

// Adobe's tools mark their CMYK and YCCK pictures with an APP14 "Adobe" segment, and store the
// inks inverted (0 is full ink).
bool hasInvertedInkMarker(const std::uint8_t* data, std::size_t size)
{
    std::size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF)
            return false;
        const std::uint8_t marker = data[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) // the pixel data begins, or the picture ends
            return false;
        const std::size_t length = (static_cast<std::size_t>(data[at + 2]) << 8) | data[at + 3];
        if (length < 2)
            return false;
        if (marker == 0xEE && length >= 7 && at + 9 <= size && std::memcmp(data + at + 4, "Adobe", 5) == 0)
            return true;
        at += 2 + length;
    }
    return false;
}

std::optional<DecodedPicture> decodeJPEG(const std::uint8_t* data, std::size_t size, DecodedPicture::Channels channels,
    const PictureBound& bound, const Refusal& refuse)
{
    if (size > static_cast<std::size_t>(ULONG_MAX))
        return refuse("too large");
    std::unique_ptr<void, TurboJPEGHandle> handle(tjInitDecompress());
    if (!handle)
        return refuse("no JPEG decoder");
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    // Bytes an editing tool left before a marker are a warning here as in the pixel data: the
    // library has read the header past them.
    if (tjDecompressHeader3(handle.get(), data, static_cast<unsigned long>(size), &width, &height, &subsampling, &colourspace) != 0
        && (tjGetErrorCode(handle.get()) != TJERR_WARNING || width <= 0 || height <= 0))
        return refuse(std::string("damaged JPEG (") + tjGetErrorStr2(handle.get()) + ")");
    if (!withinBound(width, height))
        return refuse(sizeText(width, height));

    // A grey picture (the barcode reader's) is decoded grey, a byte a pixel; the library's decode
    // takes no more bytes than the picture's pixel bound in the channels asked for.
    const bool cmyk = colourspace == TJCS_CMYK || colourspace == TJCS_YCCK;
    const bool grey = channels == DecodedPicture::Channels::Grey && !cmyk;
    const int format = cmyk ? TJPF_CMYK : grey ? TJPF_GRAY : TJPF_RGBA;
    const std::size_t bytesPerPixel = grey ? 1 : 4;
    const double allowed = static_cast<double>(std::max<std::size_t>(1, bound.pixels)) * static_cast<double>(channels)
        / static_cast<double>(bytesPerPixel);

    // The library's own scaling (1/8 to 1 here): the largest factor within that; else the
    // smallest there is. The rows then scale it on to the bounded size, each pixel the average of
    // the block it covers.
    int scaledWidth = width, scaledHeight = height;
    if (static_cast<double>(width) * height > allowed) {
        int count = 0;
        const tjscalingfactor* factors = tjGetScalingFactors(&count);
        double chosen = -1;
        for (int i = 0; factors && i < count; ++i) {
            if (factors[i].num > factors[i].denom)
                continue;
            const int w = TJSCALED(width, factors[i]);
            const int h = TJSCALED(height, factors[i]);
            const double pixels = static_cast<double>(w) * h;
            const bool fits = pixels <= allowed, chosenFits = chosen >= 0 && chosen <= allowed;
            if (chosen < 0 || (fits && (!chosenFits || pixels > chosen)) || (!fits && !chosenFits && pixels < chosen)) {
                chosen = pixels;
                scaledWidth = w;
                scaledHeight = h;
            }
        }
    }

    std::vector<std::uint8_t> decoded(static_cast<std::size_t>(scaledWidth) * static_cast<std::size_t>(scaledHeight) * bytesPerPixel);
    if (tjDecompress2(handle.get(), data, static_cast<unsigned long>(size), decoded.data(), scaledWidth, 0, scaledHeight,
            format, TJFLAG_LIMITSCANS)
            != 0
        && tjGetErrorCode(handle.get()) != TJERR_WARNING)
        return refuse(std::string("damaged JPEG (") + tjGetErrorStr2(handle.get()) + ")");

    if (cmyk) {
        const bool inverted = hasInvertedInkMarker(data, size);
        for (std::size_t i = 0; i < decoded.size(); i += 4) {
            std::uint32_t c = decoded[i], m = decoded[i + 1], y = decoded[i + 2], k = decoded[i + 3];
            if (!inverted) {
                c = 255 - c;
                m = 255 - m;
                y = 255 - y;
                k = 255 - k;
            }
            // Now 255 is no ink: what the paper reflects.
            decoded[i] = static_cast<std::uint8_t>((c * k + 127) / 255);
            decoded[i + 1] = static_cast<std::uint8_t>((m * k + 127) / 255);
            decoded[i + 2] = static_cast<std::uint8_t>((y * k + 127) / 255);
            decoded[i + 3] = 255;
        }
    }
    PictureRows rows(scaledWidth, scaledHeight, channels, bound);
    std::vector<std::uint8_t> row(grey ? static_cast<std::size_t>(scaledWidth) * 4 : 0, 255);
    for (int y = 0; y < scaledHeight; ++y) {
        const std::uint8_t* line = decoded.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(scaledWidth) * bytesPerPixel;
        if (grey) {
            for (std::size_t x = 0; x < static_cast<std::size_t>(scaledWidth); ++x)
                std::memset(row.data() + x * 4, line[x], 3);
            line = row.data();
        }
        rows.take(line);
    }
    auto picture = rows.finish();
    picture.sourceWidth = width;
    picture.sourceHeight = height;
    return picture;
}

// --- GIF ---

struct GIFSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset { 0 };
};

int readGIFBytes(GifFileType* gif, GifByteType* out, int length)
{
    auto* source = static_cast<GIFSource*>(gif->UserData);
    const auto count = std::min<std::size_t>(static_cast<std::size_t>(std::max(length, 0)), source->size - source->offset);
    std::memcpy(out, source->data + source->offset, count);
    source->offset += count;
    return static_cast<int>(count);
}

struct GIFCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

std::string gifError(int code)
{
    const char* text = GifErrorString(code);
    return std::string("damaged GIF (") + (text ? text : "unknown error") + ")";
}

std::optional<DecodedPicture> decodeGIF(const std::uint8_t* data, std::size_t size, DecodedPicture::Channels channels,
    const PictureBound& bound, const Refusal& refuse)
{
    GIFSource source { data, size };
    int error = 0;
    std::unique_ptr<GifFileType, GIFCloser> gif(DGifOpen(&source, readGIFBytes, &error));
    if (!gif)
        return refuse(gifError(error));
    const int width = gif->SWidth, height = gif->SHeight;
    if (!withinBound(width, height))
        return refuse(sizeText(width, height));

    int transparent = NO_TRANSPARENT_COLOR;
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    do {
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR)
            return refuse(gifError(gif->Error));
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR)
                return refuse(gifError(gif->Error));
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
                GraphicsControlBlock control {};
                if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
                    transparent = control.TransparentColor;
            }
            while (block) {
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR)
                    return refuse(gifError(gif->Error));
            }
        }
    } while (record != IMAGE_DESC_RECORD_TYPE && record != TERMINATE_RECORD_TYPE);
    if (record != IMAGE_DESC_RECORD_TYPE)
        return refuse("damaged GIF (no picture in it)");
    if (DGifGetImageDesc(gif.get()) == GIF_ERROR)
        return refuse(gifError(gif->Error));

    const GifImageDesc& frame = gif->Image;
    if (!withinBound(frame.Width, frame.Height))
        return refuse(sizeText(frame.Width, frame.Height));
    const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!colours || !colours->Colors || colours->ColorCount <= 0)
        return refuse("damaged GIF (no colour table)");

    // The first frame's colour indices, whole: an interlaced frame's rows come out of order.
    std::lock_guard<std::mutex> wholeDecode(s_wholeDecodeMutex);
    const auto frameWidth = static_cast<std::size_t>(frame.Width);
    std::vector<GifPixelType> indices(frameWidth * static_cast<std::size_t>(frame.Height));
    std::vector<bool> decodedRow(static_cast<std::size_t>(frame.Height), false);
    std::vector<int> order;
    if (frame.Interlace) {
        for (auto [start, step] : { std::pair { 0, 8 }, { 4, 8 }, { 2, 4 }, { 1, 2 } })
            for (int y = start; y < frame.Height; y += step)
                order.push_back(y);
    } else {
        for (int y = 0; y < frame.Height; ++y)
            order.push_back(y);
    }
    int rowsDecoded = 0;
    for (int y : order) {
        if (DGifGetLine(gif.get(), indices.data() + static_cast<std::size_t>(y) * frameWidth, frame.Width) == GIF_ERROR)
            break;
        decodedRow[static_cast<std::size_t>(y)] = true;
        ++rowsDecoded;
    }
    if (rowsDecoded == 0)
        return refuse(gifError(gif->Error));

    PictureRows rows(width, height, channels, bound);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        std::fill(rgba.begin(), rgba.end(), 0);
        const int frameRow = y - frame.Top;
        if (frameRow >= 0 && frameRow < frame.Height && decodedRow[static_cast<std::size_t>(frameRow)]) {
            const GifPixelType* line = indices.data() + static_cast<std::size_t>(frameRow) * frameWidth;
            for (int fx = 0; fx < frame.Width; ++fx) {
                const int x = frame.Left + fx;
                if (x < 0 || x >= width)
                    continue;
                const int index = line[fx];
                if (index == transparent || index >= colours->ColorCount)
                    continue;
                const GifColorType colour = colours->Colors[index];
                std::uint8_t* out = rgba.data() + static_cast<std::size_t>(x) * 4;
                out[0] = colour.Red;
                out[1] = colour.Green;
                out[2] = colour.Blue;
                out[3] = 255;
            }
        }
        rows.take(rgba.data());
    }
    auto picture = rows.finish();
    picture.partial = rowsDecoded < frame.Height;
    return picture;
}

} // namespace

std::size_t maxPicturePixels() { return s_maxPicturePixels.load(); }

void setMaxPicturePixels(std::size_t pixels) { s_maxPicturePixels.store(std::max<std::size_t>(1, pixels)); }

PictureBound viewPictureBound() { return { s_maxPicturePixels.load(), kMaxPictureSide }; }

std::optional<DecodedPicture> decodePicture(const std::uint8_t* data, std::size_t size, DecodedPicture::Channels channels,
    const std::string& what, std::string* why, PictureBound bound)
{
    const Refusal refuse { what, why };
    if (!data || size == 0)
        return refuse("no bytes");
    if (startsWith(data, size, kPNGSignature, sizeof kPNGSignature))
        return decodePNG(data, size, channels, bound, refuse);
    if (startsWith(data, size, kJPEGSignature, sizeof kJPEGSignature))
        return decodeJPEG(data, size, channels, bound, refuse);
    if (startsWith(data, size, kGIFSignature87, sizeof kGIFSignature87)
        || startsWith(data, size, kGIFSignature89, sizeof kGIFSignature89))
        return decodeGIF(data, size, channels, bound, refuse);
    return refuse("not a PNG, JPEG or GIF picture");
}

std::optional<std::vector<std::uint8_t>> readPictureFile(const std::string& path, std::string* why)
{
    NSErrorPtr error;
    auto contents = NSFileManager::defaultManager().contentsAtPath(path, kMaxPictureFileBytes, &error);
    if (!contents) {
        if (why)
            *why = error ? error->localizedDescription : "no such file";
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(contents->begin(), contents->end());
}
