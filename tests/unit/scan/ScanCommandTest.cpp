/*
 * Drives the device's text command `scan` against the reader of a `QvZbarService` shown on the
 * test screen. The command fails while no reader is shown; on a read it succeeds with the played
 * sounds as its message and leaves the dismissal finished; on a picture without a code or an
 * unreadable file it fails with the reason and leaves the reader up until `scan cancel`.
 */
#include "PictureFiles.h"
#include "ScanTesting.h"

#include "QvKit/QvZbarService.h"
#include "device/Device.h"

#include <filesystem>

namespace {

struct ScanCommandTest : ScanTest {
    void SetUp() override
    {
        ScanTest::SetUp();
        device = Device::make();
        service = QvZbarService::initZbarService(screen);
        // Records each text, so a command that reads can be checked against what the service
        // reported.
        service->setCallBack([this](const std::optional<std::string>& text) { texts.push_back(text); });
    }

    std::shared_ptr<Device> device;
    std::shared_ptr<QvZbarService> service;
    std::vector<std::optional<std::string>> texts;
};

TEST_F(ScanCommandTest, APictureReachesTheShownReaderAndTheSoundsAreShown)
{
    auto picture = BarcodeImages::writePng(BarcodeImages::qrBytes("SF1234567890"), "waybill.png");
    auto result = device->execute("scan " + picture);
    // Before `startScan` the command refuses and nothing is scanned.
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "no barcode reader is shown");

    service->startScan();
    // The device's rendering shows the reader's prompt without waiting for the presentation to
    // finish.
    EXPECT_NE(device->render().find("Point the camera at a barcode"), std::string::npos) << device->render();
    result = device->execute("scan " + picture);
    EXPECT_TRUE(result.ok) << result.message;
    // One line per sound, in the order played.
    EXPECT_EQ(result.message, "♪ sound 4095\n♪ sound 1114\n");
    EXPECT_EQ(texts, (std::vector<std::optional<std::string>> { "SF1234567890" }));
    EXPECT_FALSE(navigation->presentedViewController()) << "the command lets the dismissal finish";
}

TEST_F(ScanCommandTest, PicturesWithoutACodeFailTheCommandAndTheReaderStaysUntilCancelled)
{
    service->startScan();
    struct Case {
        std::string line;
        std::string message;
    };
    auto blank = BarcodeImages::writePng(BarcodeImages::blank(120, 80), "blank.png");
    auto text = BarcodeImages::writeBytes("hello", "hello.png");
    auto folder = std::filesystem::path(blank).parent_path().string();
    // Each failure reason comes from the reader's outcome, wrapped with the path the command was
    // given.
    const Case cases[] = {
        { "scan", "usage: scan <image file> | scan cancel" },
        { "scan " + blank, "no barcode found in '" + blank + "'; the reader is still shown" },
        { "scan " + text, "cannot read the picture '" + text + "': not a PNG, JPEG or GIF picture" },
        { "scan /nonexistent/picture.png", "cannot read the picture '/nonexistent/picture.png': no such file" },
        { "scan " + folder, "cannot read the picture '" + folder + "': it is a folder" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto result = device->execute(c.line);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, c.message);
        // No failure ends the scan.
        EXPECT_TRUE(service->reader()->isScanning());
    }

    auto result = device->execute("scan cancel");
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.message, "");
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_TRUE(texts.empty());
    // With the reader dismissed, a second cancel finds nothing to cancel.
    EXPECT_FALSE(device->execute("scan cancel").ok);
}

}

namespace {

// 8192 × 8192 of QR finder patterns once kept `scan` from answering for minutes: it answers once
// the read ends, within the reader's budget, and the reader stays shown.
TEST_F(ScanCommandTest, AHostilePictureGetsOneAnswerOnceItsReadEnds)
{
    service->startScan();
    auto finder = BarcodeImages::writeBytes(PictureFiles::finderPatterns(8192, 8), "finder.png");
    auto result = device->execute("scan " + finder);
    EXPECT_FALSE(result.ok);
    // `rfind` from position 0 checks only the prefix; more may follow before the closing clause.
    EXPECT_EQ(result.message.rfind("no barcode found in '" + finder + "'", 0), 0u) << result.message;
    EXPECT_NE(result.message.find("; the reader is still shown"), std::string::npos) << result.message;
    EXPECT_TRUE(service->reader()->isScanning());
    // Waits, bounded at 120, until the worker that ran past its budget has finished reading.
    EXPECT_TRUE(RunLoop::main().waitUntil([] { return BarcodeReaderViewController::framesBeingRead() == 0; }, 120));
}

// The pictures the project ships for a person's `scan FILE` read as their README says.
TEST_F(ScanCommandTest, TheShippedSamplePicturesRead)
{
    const std::string samples = std::string(QV_TEST_FIXTURES) + "/../../samples/";
    for (const char* name : { "waybill-qr.png", "ean13.png" }) {
        // Each read dismisses the reader, so every picture needs a new scan.
        service->startScan();
        auto result = device->execute("scan " + samples + name);
        EXPECT_TRUE(result.ok) << name << ": " << result.message;
    }
    EXPECT_EQ(texts, (std::vector<std::optional<std::string>> { "SF1234567890", "6901234567892" }));
}

}
