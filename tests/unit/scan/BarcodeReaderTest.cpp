#include "HostilePictures.h"
#include "PictureFiles.h"
#include "ScanTesting.h"

#include "services/scan/BarcodeScanner.h"
#include "ui/UIButton.h"
#include "ui/UIEventDelivery.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/stat.h>

namespace {

using Frame = BarcodeReaderViewController::Frame;

struct BarcodeReaderTest : ScanTest {
    void SetUp() override
    {
        ScanTest::SetUp();
        reader = UIViewController::make<BarcodeReaderViewController>();
        reader->setReaderDelegate(reports);
        navigation->presentViewController(reader, false);
    }

    std::shared_ptr<ReaderReports> reports = std::make_shared<ReaderReports>();
    std::shared_ptr<BarcodeReaderViewController> reader;
};

TEST_F(BarcodeReaderTest, ReadsRealPicturesOfEachKind)
{
    struct Case {
        const char* name;
        std::string path;
        std::string typeName;
        std::string data;
    };
    const auto ean = BarcodeImages::ean13("690123456789");
    const Case cases[] = {
        { "QR code, PNG", BarcodeImages::writePng(BarcodeImages::qrBytes("SF1234567890"), "qr.png"), "QR-Code", "SF1234567890" },
        { "QR code, JPEG", BarcodeImages::writeJpeg(BarcodeImages::qrBytes("YT9876543210"), "qr.jpg"), "QR-Code", "YT9876543210" },
        // The reader hands over what zbar decoded; line breaks are its delegate's business.
        { "QR code with line breaks", BarcodeImages::writePng(BarcodeImages::qrBytes("A\r\nB\nC"), "lines.png"), "QR-Code", "A\r\nB\nC" },
        { "EAN-13", BarcodeImages::writePng(BarcodeImages::ean13("690123456789"), "ean.png"), "EAN-13", "6901234567892" },
        // The JPEG library warns of the bytes and reads on: so does the reader.
        { "EAN-13, JPEG with bytes before its tables",
            BarcodeImages::writeBytes(PictureFiles::withBytesBeforeTables(PictureFiles::jpeg(ean.width, ean.height, 1, ean.pixels)), "ean-tables.jpg"),
            "EAN-13", "6901234567892" },
        { "Interleaved 2 of 5, on by zbar's default", BarcodeImages::writePng(BarcodeImages::interleaved2of5("12345670"), "i25.png"), "I2/5", "12345670" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        reports->reads.clear();
        ASSERT_EQ(scanFile(*reader, c.path), Frame::Read);
        ASSERT_EQ(reports->reads.size(), 1u);
        ASSERT_EQ(reports->reads[0].count(), 1u);
        EXPECT_EQ(reports->reads[0].symbols[0].typeName, c.typeName);
        EXPECT_EQ(reports->reads[0].symbols[0].data, c.data);
    }
    EXPECT_EQ(reports->cancels, 0);
}

// A waybill photographed with a phone: a code of 3 pixels a module on a page of the camera's own
// size, each read as the camera frames it, 1920 pixels on its longer side (a JPEG decoded by the
// JPEG library at the next of its eighths above that, then scaled down).
TEST_F(BarcodeReaderTest, APhotoOfACodeIsReadAtTheCamerasSize)
{
    const auto code = BarcodeImages::ean13("690123456789");
    const std::pair<int, int> photos[] = { { 1024, 768 }, { 1600, 1200 }, { 2048, 1536 }, { 2592, 1944 }, { 3264, 2448 },
        { 4032, 3024 }, { 3024, 4032 } };
    for (auto [width, height] : photos) {
        const auto page = BarcodeImages::centredOn(code, width, height);
        const std::string name = "photo-" + std::to_string(width) + "x" + std::to_string(height);
        for (const auto& photo : { BarcodeImages::writePng(page, name + ".png"), BarcodeImages::writeJpeg(page, name + ".jpg") }) {
            SCOPED_TRACE(photo);
            reports->reads.clear();
            ASSERT_EQ(scanFile(*reader, photo), Frame::Read);
            ASSERT_EQ(reports->reads.size(), 1u);
            EXPECT_EQ(reports->reads[0].symbols[0].data, "6901234567892");
        }
    }
}

TEST_F(BarcodeReaderTest, ASymbologyTurnedOffOnItsScannerIsNoLongerRead)
{
    auto i25 = BarcodeImages::interleaved2of5("12345670");
    auto qr = BarcodeImages::qrBytes("SF1234567890");
    EXPECT_EQ(reader->scanner()->setSymbology(zbar::ZBAR_I25, zbar::ZBAR_CFG_ENABLE, 0), 0);

    EXPECT_EQ(scanGrey(*reader, i25), Frame::NothingFound);
    EXPECT_TRUE(reports->reads.empty());
    EXPECT_EQ(scanGrey(*reader, qr), Frame::Read);
    EXPECT_EQ(reports->reads.size(), 1u);
}

TEST_F(BarcodeReaderTest, PicturesWithoutABarcodeOrThatAreNoPicturesReportNothing)
{
    struct Case {
        const char* name;
        std::string path;
        Frame frame;
        std::string reason;
    };
    auto png = BarcodeImages::writePng(BarcodeImages::qrBytes("SF1234567890"), "whole.png");
    std::ifstream in(png, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto folder = std::filesystem::path(png).parent_path();
    // A pipe nobody writes to would hold a reader that opened it for ever.
    const auto pipe = (folder / "camera.fifo").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const Case cases[] = {
        { "white picture", BarcodeImages::writePng(BarcodeImages::blank(200, 120), "blank.png"), Frame::NothingFound, "" },
        { "no such file", (folder / "missing.png").string(), Frame::Unreadable, "no such file" },
        { "text file", BarcodeImages::writeBytes("not a picture at all\n", "note.png"), Frame::Unreadable, "not a PNG, JPEG or GIF picture" },
        { "empty file", BarcodeImages::writeBytes("", "empty.jpg"), Frame::Unreadable, "no bytes" },
        // What was decoded of it is read: half a code is no code.
        { "truncated PNG", BarcodeImages::writeBytes(bytes.substr(0, bytes.size() / 2), "cut.png"), Frame::NothingFound, "" },
        { "PNG cut within its header", BarcodeImages::writeBytes(bytes.substr(0, 40), "header.png"), Frame::Unreadable,
            "damaged PNG (the picture ends early)" },
        { "a folder", folder.string(), Frame::Unreadable, "it is a folder" },
        { "a device, not a file", "/dev/zero", Frame::Unreadable, "is not a regular file" },
        { "a pipe", pipe, Frame::Unreadable, "is not a regular file" },
        { "16-bit PNM", hostilePicturePath("pnm-16bit-short.pnm"), Frame::Unreadable, "not a PNG, JPEG or GIF picture" },
        { "BMP asking for 2 GB", hostilePicturePath("bmp-huge-header.bmp"), Frame::Unreadable, "not a PNG, JPEG or GIF picture" },
        { "TGA asking for 1 GB", hostilePicturePath("tga-huge-rle.tga"), Frame::Unreadable, "not a PNG, JPEG or GIF picture" },
        { "PNG beyond the size bound", hostilePicturePath("png-9000-square.png"), Frame::Unreadable, "9000 x 9000 is beyond 8192 x 8192" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto outcome = scanFileOutcome(*reader, c.path);
        EXPECT_EQ(outcome.frame, c.frame);
        EXPECT_EQ(outcome.reason, c.reason);
    }
    EXPECT_TRUE(reports->reads.empty());
    EXPECT_EQ(reports->cancels, 0);
    EXPECT_TRUE(reader->isScanning()) << "the reader keeps looking";
}

TEST_F(BarcodeReaderTest, ItsCancelButtonReportsACancelAndItReadsOnlyWhileOnTheScreen)
{
    auto picture = BarcodeImages::writePng(BarcodeImages::qrBytes("SF1234567890"), "qr.png");
    std::shared_ptr<UIView> cancelButton;
    for (auto& view : reader->view()->subviews())
        if (view->visibleText() == "Cancel")
            cancelButton = view;
    ASSERT_TRUE(cancelButton);
    EXPECT_TRUE(deliverTap(cancelButton));
    EXPECT_EQ(reports->cancels, 1);
    EXPECT_TRUE(reader->isScanning()) << "the delegate dismisses the reader, not the reader itself";

    reader->dismissViewControllerAnimated(true);
    EXPECT_EQ(scanFile(*reader, picture), Frame::NotScanning) << "the camera stops as the reader goes";
    EXPECT_FALSE(reader->cancel());
    finishAnimations();
    EXPECT_EQ(scanFile(*reader, picture), Frame::NotScanning);
    EXPECT_TRUE(reports->reads.empty());
    EXPECT_EQ(reports->cancels, 1);

    navigation->presentViewController(reader, true);
    EXPECT_EQ(scanFile(*reader, picture), Frame::Read);
    EXPECT_EQ(reports->reads.size(), 1u);
}

// 8192 × 8192 of QR finder patterns took zbar minutes on the main thread. Read as a camera frame
// on a worker, it takes seconds still: its budget, set small here on the loop's clock, passes in
// the turn that handed it over, so it ends out of time without a code; the reader stays open for
// the next frame, which is read meanwhile, and what the late read finds changes nothing.
TEST_F(BarcodeReaderTest, AHostileFrameIsReadOffTheMainQueueAndEndsAtItsBudget)
{
    auto finder = BarcodeImages::writeBytes(PictureFiles::finderPatterns(8192, 8), "finder-8192.png");
    constexpr double kBudget = 0.5;
    reader->setScanBudget(kBudget);
    std::optional<FrameOutcome> outcome;
    ASSERT_TRUE(reader->scanImageFile(finder, [&](const FrameOutcome& frame) { outcome = frame; }));
    EXPECT_FALSE(outcome);
    RunLoop::main().advance(kBudget);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->frame, Frame::OutOfTime);
    EXPECT_GE(BarcodeReaderViewController::framesBeingRead(), 1) << "the read goes on past its budget";
    EXPECT_TRUE(reader->isScanning()) << "the reader keeps looking";
    EXPECT_TRUE(reports->reads.empty());

    auto qr = BarcodeImages::writePng(BarcodeImages::qrBytes("SF1234567890"), "after.png");
    EXPECT_EQ(scanFile(*reader, qr), Frame::Read);
    ASSERT_EQ(reports->reads.size(), 1u);
    EXPECT_EQ(reports->reads[0].symbols[0].data, "SF1234567890");

    // The read past its budget ends on its own; what it posts then changes nothing.
    EXPECT_TRUE(RunLoop::main().waitUntil([] { return BarcodeReaderViewController::framesBeingRead() == 0; }, 120));
    RunLoop::main().runPending();
    EXPECT_EQ(reports->reads.size(), 1u);
}

}
