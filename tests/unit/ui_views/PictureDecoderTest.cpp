#include "HostilePictures.h"

#include "ui/PictureDecoder.h"
#include "ui/UIImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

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
    EXPECT_EQ(rgba->pixels, (std::vector<std::uint8_t> { 255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 128, 0, 255, 0, 128 }));

    auto greyOfRGBA = decodeHostile("rgba-2x2.png", DecodedPicture::Channels::Grey);
    ASSERT_TRUE(greyOfRGBA);
    ASSERT_EQ(greyOfRGBA->pixels.size(), 4u);
    EXPECT_GT(greyOfRGBA->pixels[2], greyOfRGBA->pixels[0]) << "half-transparent green lies on white paper";

    auto colour = decodeHostile("colour-3x2.jpg", DecodedPicture::Channels::RGBA);
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->width, 3);
    EXPECT_EQ(colour->height, 2);
    EXPECT_NEAR(colour->pixels[0], 255, 8);
    EXPECT_NEAR(colour->pixels[1], 140, 8);
    EXPECT_NEAR(colour->pixels[2], 0, 8);
    EXPECT_EQ(colour->pixels[3], 255);

    for (const char* name : { "grey16-1x1.png", "ean13.png", "ean13.jpg", "ean13-progressive.jpg", "png-8192-wide.png" }) {
        SCOPED_TRACE(name);
        auto grey = decodeHostile(name, DecodedPicture::Channels::Grey);
        ASSERT_TRUE(grey);
        EXPECT_EQ(grey->pixels.size(), static_cast<std::size_t>(grey->width) * static_cast<std::size_t>(grey->height));
    }
}

TEST(PictureDecoderTest, RefusesOtherFormatsDamageAndPicturesBeyondTheBoundWithALogLine)
{
    struct Case {
        const char* file;
        const char* reason;
    } cases[] = {
        { "pnm-16bit-short.pnm", "not a PNG or JPEG picture" }, // once read past its buffer
        { "bmp-huge-header.bmp", "not a PNG or JPEG picture" }, // once took 2 GB and minutes
        { "tga-huge-truecolour.tga", "not a PNG or JPEG picture" },
        { "tga-huge-rle.tga", "not a PNG or JPEG picture" },
        { "png-9000-square.png", "9000 x 9000 is beyond 8192 x 8192" },
        { "png-70000-wide.png", "70000 x 1 is beyond 8192 x 8192" },
        { "png-8193-wide.png", "8193 x 1 is beyond 8192 x 8192" },
        { "jpeg-truncated.jpg", "damaged JPEG" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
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
    EXPECT_FALSE(UIImage::imageWithData(std::vector<std::uint8_t>(png.begin(), png.begin() + 60)));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("picture refused: damaged PNG"), std::string::npos);
}

TEST(PictureDecoderTest, PictureFilesAreReadOnlyWhenRegularAndWithinTheirBound)
{
    EXPECT_TRUE(readPictureFile(hostilePicturePath("ean13.png")));
    EXPECT_FALSE(readPictureFile("/dev/zero")) << "never read without end";
    EXPECT_FALSE(readPictureFile(hostilePicturePath("missing.png")));
    EXPECT_TRUE(UIImage::imageWithContentsOfFile(hostilePicturePath("ean13.png")));
    EXPECT_FALSE(UIImage::imageWithContentsOfFile(hostilePicturePath("tga-huge-rle.tga")));
}

} // namespace
