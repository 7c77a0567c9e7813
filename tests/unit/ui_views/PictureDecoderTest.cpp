/*
 * Tests the picture decoder, which takes bytes and gives back an RGBA or grey pixel buffer, or a
 * refusal whose reason is logged with the picture's name. Only PNG, JPEG and GIF are accepted, and
 * a side above 8192 is refused. A picture with more pixels than the current bound is scaled down
 * while it is decoded and keeps its source size. A table of pictures made by the tests checks
 * shown sizes, the partial flag and sampled pixels. The file reader is checked to accept only
 * regular files within a byte bound. The pixel bound is global, so the table fixture sets it small
 * and puts the default back after each test.
 */
#include "HostilePictures.h"
#include "PictureFiles.h"

#include "ui/PictureDecoder.h"
#include "ui/UIImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Loads a named test picture and decodes it, using the name as the label in log lines. An empty
// byte buffer is flagged here, since otherwise it would only show up as a refusal.
std::optional<DecodedPicture> decodeHostile(const std::string& name, DecodedPicture::Channels channels)
{
    auto bytes = hostilePicture(name);
    EXPECT_FALSE(bytes.empty()) << name;
    return decodePicture(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), channels, name);
}

TEST(PictureDecoderTest, DecodesPNGAndJPEGToRGBAOrGrey)
{
    auto rgba = decodeHostile("rgba-2x2.png", DecodedPicture::Channels::RGBA);
    ASSERT_TRUE(rgba);
    EXPECT_EQ(rgba->width, 2);
    EXPECT_EQ(rgba->height, 2);
    // Two opaque red pixels, then two green ones at alpha 128, in row order with four bytes each.
    EXPECT_EQ(rgba->pixels, (std::vector<std::uint8_t> { 255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 128, 0, 255, 0, 128 }));

    auto greyOfRGBA = decodeHostile("rgba-2x2.png", DecodedPicture::Channels::Grey);
    ASSERT_TRUE(greyOfRGBA);
    ASSERT_EQ(greyOfRGBA->pixels.size(), 4u);
    // Grey flattens transparency onto white, so the half-transparent green pixel comes out lighter
    // than the opaque red one.
    EXPECT_GT(greyOfRGBA->pixels[2], greyOfRGBA->pixels[0]) << "half-transparent green lies on white paper";

    auto colour = decodeHostile("colour-3x2.jpg", DecodedPicture::Channels::RGBA);
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->width, 3);
    EXPECT_EQ(colour->height, 2);
    // JPEG is lossy, so colour channels are checked to within 8, while the fourth byte must be
    // fully opaque.
    EXPECT_NEAR(colour->pixels[0], 255, 8);
    EXPECT_NEAR(colour->pixels[1], 140, 8);
    EXPECT_NEAR(colour->pixels[2], 0, 8);
    EXPECT_EQ(colour->pixels[3], 255);

    // A JPEG cut short shows what was decoded of it.
    for (const char* name : { "grey16-1x1.png", "ean13.png", "ean13.jpg", "ean13-progressive.jpg", "png-8192-wide.png", "jpeg-truncated.jpg" }) {
        SCOPED_TRACE(name);
        auto grey = decodeHostile(name, DecodedPicture::Channels::Grey);
        ASSERT_TRUE(grey);
        // Grey gives one byte per pixel, so the buffer holds exactly width times height bytes
        // whatever the source format.
        EXPECT_EQ(grey->pixels.size(), static_cast<std::size_t>(grey->width) * static_cast<std::size_t>(grey->height));
    }
}

TEST(PictureDecoderTest, RefusesOtherFormatsDamageAndPicturesBeyondTheBoundWithALogLine)
{
    struct Case {
        const char* file;
        const char* reason;
    } cases[] = {
        { "pnm-16bit-short.pnm", "not a PNG, JPEG or GIF picture" }, // once read past its buffer
        { "bmp-huge-header.bmp", "not a PNG, JPEG or GIF picture" }, // once took 2 GB and minutes
        { "tga-huge-truecolour.tga", "not a PNG, JPEG or GIF picture" },
        { "tga-huge-rle.tga", "not a PNG, JPEG or GIF picture" },
        { "png-9000-square.png", "9000 x 9000 is beyond 8192 x 8192" },
        { "png-70000-wide.png", "70000 x 1 is beyond 8192 x 8192" },
        { "png-8193-wide.png", "8193 x 1 is beyond 8192 x 8192" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case is tried in both channel modes. Each refusal must write both its reason and
        // the picture's name to stderr.
        for (auto channels : { DecodedPicture::Channels::RGBA, DecodedPicture::Channels::Grey }) {
            testing::internal::CaptureStderr();
            EXPECT_FALSE(decodeHostile(c.file, channels));
            const std::string log = testing::internal::GetCapturedStderr();
            EXPECT_NE(log.find(std::string("picture refused: ") + c.reason), std::string::npos) << log;
            EXPECT_NE(log.find(c.file), std::string::npos) << "names the picture: " << log;
        }
    }
    auto png = hostilePicture("ean13.png");
    testing::internal::CaptureStderr();
    // Only the first 60 bytes of a valid PNG are given. They are refused with the damaged-PNG
    // reason rather than the unknown-format one.
    EXPECT_FALSE(UIImage::imageWithData(std::vector<std::uint8_t>(png.begin(), png.begin() + 60)));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("picture refused: damaged PNG"), std::string::npos);
}

// The kinds of picture a merchant's server really sends, and crafted ones, made by the tests' own
// encoders; the picture bound is set small here (1 megapixel) to show the scaling.
struct PictureTableTest : testing::Test {
    // 1 << 20 is 1,048,576 pixels, so sources of 2048 × 2048 and 8192 × 8192 are both shown at
    // 1024 × 1024.
    void SetUp() override { setMaxPicturePixels(1u << 20); }
    void TearDown() override { setMaxPicturePixels(kDefaultMaxPicturePixels); }
};

TEST_F(PictureTableTest, EachRealPictureIsShownAtABoundedSizeOrRefusedWithItsReason)
{
    struct Pixel {
        int x, y;
        std::uint8_t r, g, b, a;
    };
    struct Case {
        const char* file;
        int width, height;           // shown at, 0 when refused
        int sourceWidth, sourceHeight;
        // Expected partial flag. The cut-short PNG sets it; the cut-short JPEG does not, because
        // its library fills the missing rows.
        bool partial;
        std::vector<Pixel> pixels;   // RGBA, within 12 of each channel
        // Expected refusal reason, or null when the picture must decode.
        const char* refusal;
    };
    const Case cases[] = {
        { "gif-4x3.gif", 4, 3, 4, 3, false, { { 0, 0, 255, 0, 0, 255 }, { 2, 1, 0, 0, 255, 255 }, { 3, 2, 0, 0, 0, 0 } }, nullptr },
        { "gif-interlaced-9x9.gif", 9, 9, 9, 9, false, { { 0, 0, 255, 0, 0, 255 }, { 0, 1, 0, 255, 0, 255 }, { 8, 8, 255, 0, 0, 255 } }, nullptr },
        // Cyan ink reads as cyan however the inks are stored.
        { "jpeg-cmyk-inverted.jpg", 16, 8, 16, 8, false, { { 3, 3, 0, 255, 255, 255 } }, nullptr },
        { "jpeg-ycck-inverted.jpg", 16, 8, 16, 8, false, { { 3, 3, 0, 255, 255, 255 } }, nullptr },
        { "jpeg-cmyk-plain.jpg", 16, 8, 16, 8, false, { { 3, 3, 0, 255, 255, 255 } }, nullptr },
        // Bytes an editing tool left, before the end marker or before the tables: warnings.
        { "jpeg-extraneous-bytes.jpg", 16, 16, 16, 16, false, { { 8, 8, 255, 140, 0, 255 } }, nullptr },
        { "jpeg-bytes-before-tables.jpg", 16, 16, 16, 16, false, { { 8, 8, 255, 140, 0, 255 } }, nullptr },
        // Cut short: what was decoded shows (the JPEG library fills the rest in grey itself).
        { "jpeg-truncated-rows.jpg", 64, 64, 64, 64, false, {}, nullptr },
        { "png-truncated-rows.png", 64, 64, 64, 64, true, { { 5, 63, 0, 0, 0, 0 } }, nullptr },
        { "png-interlaced-9x9.png", 9, 9, 9, 9, false, { { 0, 0, 0, 0, 0, 255 }, { 1, 0, 158, 158, 158, 255 }, { 8, 8, 113, 113, 113, 255 } }, nullptr },
        { "png-interlaced-2048.png", 1024, 1024, 2048, 2048, false, { { 7, 0, 255, 255, 255, 255 }, { 7, 515, 0, 0, 0, 255 } }, nullptr },
        // 8192 × 8192 at one bit: scaled to the bound as its rows come; the black line across the
        // middle survives as a darker row.
        { "png-1bit-8192.png", 1024, 1024, 8192, 8192, false, { { 0, 0, 255, 255, 255, 255 }, { 9, 512, 223, 223, 223, 255 } }, nullptr },
        { "png-ztxt-few.png", 1, 1, 1, 1, false, { { 0, 0, 0, 0, 0, 255 } }, nullptr },
        { "png-ztxt-heavy.png", 1, 1, 1, 1, false, { { 0, 0, 0, 0, 0, 255 } }, nullptr },
        { "qr-finder-512.png", 512, 512, 512, 512, false, { { 0, 0, 0, 0, 0, 255 }, { 4, 4, 255, 255, 255, 255 } }, nullptr },
        { "qr-finder-8192.png", 1024, 1024, 8192, 8192, false, {}, nullptr },
        { "gif-9000-square.gif", 0, 0, 0, 0, false, {}, "9000 x 9000 is beyond 8192 x 8192" },
        { "not-a-picture.txt", 0, 0, 0, 0, false, {}, "not a PNG, JPEG or GIF picture" },
    };
    // Each case looks up its picture by file name among the pictures made by the test encoders; a
    // missing name fails that case.
    const auto pictures = PictureFiles::realPictures();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto made = std::find_if(pictures.begin(), pictures.end(), [&](auto& p) { return p.name == c.file; });
        ASSERT_NE(made, pictures.end());
        const auto* data = reinterpret_cast<const std::uint8_t*>(made->bytes.data());
        std::string why;
        auto rgba = decodePicture(data, made->bytes.size(), DecodedPicture::Channels::RGBA, c.file, &why);
        // Grey takes the same path after the rows are decoded; once is enough for the large ones.
        const bool large = static_cast<long>(c.sourceWidth) * c.sourceHeight > (1L << 20);
        // For sources above 1 << 20 pixels, grey is simply the RGBA result again, which is why the
        // grey buffer size is checked only for the others.
        auto grey = large ? rgba : decodePicture(data, made->bytes.size(), DecodedPicture::Channels::Grey, c.file);
        if (c.refusal) {
            EXPECT_FALSE(rgba);
            EXPECT_FALSE(grey);
            // The reason comes back through why as the bare refusal text, without the log prefix
            // or the file name.
            EXPECT_EQ(why, c.refusal);
            continue;
        }
        ASSERT_TRUE(rgba) << why;
        ASSERT_TRUE(grey);
        EXPECT_EQ(rgba->width, c.width);
        EXPECT_EQ(rgba->height, c.height);
        EXPECT_EQ(rgba->sourceWidth, c.sourceWidth);
        EXPECT_EQ(rgba->sourceHeight, c.sourceHeight);
        EXPECT_EQ(rgba->partial, c.partial);
        // RGBA uses four bytes per shown pixel, for example 1024 × 1024 × 4 for the scaled 2048
        // picture.
        EXPECT_EQ(rgba->pixels.size(), static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height) * 4);
        EXPECT_EQ(grey->width, c.width);
        if (!large) {
            EXPECT_EQ(grey->pixels.size(), static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height));
        }
        for (const auto& p : c.pixels) {
            // Pixels are addressed in the shown size: row y times width plus x, four bytes each.
            const std::uint8_t* at = rgba->pixels.data() + (static_cast<std::size_t>(p.y) * static_cast<std::size_t>(c.width) + static_cast<std::size_t>(p.x)) * 4;
            SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
            EXPECT_NEAR(at[0], p.r, 12);
            EXPECT_NEAR(at[1], p.g, 12);
            EXPECT_NEAR(at[2], p.b, 12);
            EXPECT_NEAR(at[3], p.a, 12);
        }
    }
}

TEST_F(PictureTableTest, LargeJPEGsAreDecodedScaledByTheLibraryAndOthersScaledAfter)
{
    // A bound of 10,000 pixels on an 800 × 400 grey picture forces both the JPEG and the PNG to be
    // scaled.
    setMaxPicturePixels(100 * 100);
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(800) * 400, 200);
    const auto jpeg = PictureFiles::jpeg(800, 400, 1, grey);
    auto scaledJpeg = decodePicture(reinterpret_cast<const std::uint8_t*>(jpeg.data()), jpeg.size(), DecodedPicture::Channels::RGBA, "jpeg");
    ASSERT_TRUE(scaledJpeg);
    // 1/8 is the largest of the library's factors within 10,000 pixels; then scaled on to fit.
    EXPECT_LE(scaledJpeg->width * scaledJpeg->height, 100 * 100);
    // The 2:1 shape of the source survives the scaling.
    EXPECT_EQ(scaledJpeg->width, 2 * scaledJpeg->height);
    EXPECT_NEAR(scaledJpeg->pixels[0], 200, 4);

    const auto png = PictureFiles::png(800, 400, 1, grey);
    auto scaledPng = decodePicture(reinterpret_cast<const std::uint8_t*>(png.data()), png.size(), DecodedPicture::Channels::Grey, "png");
    ASSERT_TRUE(scaledPng);
    // The PNG is scaled after decoding to the largest 2:1 size within the bound. sqrt(10000 × 2) ≈
    // 141.4 gives 141 wide and 141 / 2 rounded down to 70 high, 9870 pixels in all.
    EXPECT_EQ(scaledPng->width, 141);
    EXPECT_EQ(scaledPng->height, 70);
    EXPECT_EQ(scaledPng->pixels[0], 200);
}

TEST(PictureDecoderTest, PictureFilesAreReadOnlyWhenRegularAndWithinTheirBound)
{
    EXPECT_TRUE(readPictureFile(hostilePicturePath("ean13.png")));
    EXPECT_TRUE(UIImage::imageWithContentsOfFile(hostilePicturePath("ean13.png")));
    EXPECT_FALSE(UIImage::imageWithContentsOfFile(hostilePicturePath("tga-huge-rle.tga")));

    // mkdtemp replaces the X's in place with a unique suffix, so pattern then holds the path of
    // the folder it made.
    char pattern[] = "/tmp/qv-picture-files-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    // Nobody writes to the pipe: a reader that opened it to read would wait for ever.
    ASSERT_EQ(::mkfifo((folder + "/picture.png").c_str(), 0600), 0);
    {
        std::ofstream large(folder + "/large.png", std::ios::binary);
        // Seeking to the bound and writing one byte makes a file one byte over the bound, 33554433
        // bytes, without writing the bytes before it.
        large.seekp(static_cast<std::streamoff>(kMaxPictureFileBytes));
        large.put('x');
    }
    struct Case {
        std::string path;
        std::string reason;
    };
    for (const auto& c : std::vector<Case> {
             { "/dev/zero", "is not a regular file" },
             { folder + "/picture.png", "is not a regular file" },
             { folder, "it is a folder" },
             { folder + "/missing.png", "no such file" },
             { folder + "/large.png", "is beyond the bound of 33554432 bytes (33554433 bytes)" },
         }) {
        SCOPED_TRACE(c.path);
        std::string why;
        // Each path must be refused with its exact reason, and loading a UIImage from it must fail
        // too. /dev/zero, which never ends, and the pipe are both refused as not regular files.
        EXPECT_FALSE(readPictureFile(c.path, &why));
        EXPECT_EQ(why, c.reason);
        EXPECT_FALSE(UIImage::imageWithContentsOfFile(c.path));
    }
    std::filesystem::remove_all(folder);
}

} // namespace
