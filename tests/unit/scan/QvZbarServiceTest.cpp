/*
 * Tests the service that shows a barcode reader from a screen's navigation controller, sets the
 * reader up, and turns a read into one callback with cleaned text. The fixture makes services
 * whose callback records each text and whether a reader was still presented when it ran, and
 * `freshScan` empties that record and the played sounds so each case is judged alone. The tests
 * follow a read through the sounds, the callback and an animated dismissal, then cover a cancel,
 * result info handed straight to the delegate method, a second scan with one service, a screen
 * that is gone or off any navigation stack, and a callback that drops the service.
 */
#include "ScanTesting.h"

#include "QvKit/QvZbarService.h"
#include "services/scan/BarcodeScanner.h"

#include <optional>
#include <string>

namespace {

using Frame = BarcodeReaderViewController::Frame;
using Sounds = std::vector<SystemSoundID>;

// Builds on `ScanTest`, whose `screen` is the root of `navigation`, so the reader is presented by
// the navigation controller.
struct QvZbarServiceTest : ScanTest {
    // A service for the screen whose callback records each text, and whether the reader was
    // still up when it ran.
    std::shared_ptr<QvZbarService> makeService()
    {
        auto service = QvZbarService::initZbarService(screen);
        service->setCallBack([this](const std::optional<std::string>& text) {
            texts.push_back(text);
            readerUpDuringCallBack = navigation->presentedViewController() != nullptr;
        });
        return service;
    }

    // Starts a scan and lets the reader come up.
    std::shared_ptr<BarcodeReaderViewController> startScan(QvZbarService& service)
    {
        service.startScan();
        // Without this, the presentation is still animating on the virtual clock when the caller
        // hands the reader a picture.
        finishAnimations();
        return service.reader();
    }

    // A scan by a new service, its reader up, with nothing heard yet.
    std::pair<std::shared_ptr<QvZbarService>, std::shared_ptr<BarcodeReaderViewController>> freshScan()
    {
        texts.clear();
        // The sound record is global, so a previous case's sounds would otherwise reach
        // `expectRead`.
        AudioServicesClearPlayedSystemSounds();
        auto service = makeService();
        auto reader = startScan(*service);
        return { service, reader };
    }

    // The callback ran once with the text, after the two sounds of a read.
    void expectRead(const std::optional<std::string>& text)
    {
        // Exactly one entry: a second callback for the same read fails here.
        EXPECT_EQ(texts, (std::vector<std::optional<std::string>> { text }));
        // Order counts: the vibration comes before sound 1114, and no other sound may be played.
        EXPECT_EQ(AudioServicesPlayedSystemSounds(), (Sounds { kSystemSoundID_Vibrate, 1114 }));
    }

    // `presentedViewController` stays set while a dismissal animates and clears only after
    // `finishAnimations`.
    bool readerShown() const { return navigation->presentedViewController() != nullptr; }

    std::vector<std::optional<std::string>> texts;
    bool readerUpDuringCallBack { false };
};

TEST_F(QvZbarServiceTest, StartScanPresentsItsReaderFromTheScreensNavigationControllerWithItsSettings)
{
    auto service = makeService();
    EXPECT_FALSE(service->reader());
    EXPECT_EQ(service->delegate(), screen);

    // No `finishAnimations` here: the presentation's relations hold as soon as `startScan`
    // returns.
    service->startScan();
    auto reader = service->reader();
    ASSERT_TRUE(reader);
    EXPECT_EQ(navigation->presentedViewController(), reader);
    EXPECT_EQ(reader->presentingViewController(), navigation);
    EXPECT_EQ(reader->readerDelegate(), service);
    EXPECT_EQ(reader->supportedOrientationsMask(), 30u);
    EXPECT_EQ(reader->cameraFlashMode(), UIImagePickerControllerCameraFlashModeOff);
    EXPECT_TRUE(reader->isScanning());
    // The screen inside the navigation stack reports the reader too, though the navigation
    // controller presents it.
    EXPECT_EQ(screen->presentedViewController(), reader);

    // Interleaved 2 of 5 is off; EAN-13 and QR codes keep zbar's default.
    auto i25 = BarcodeImages::interleaved2of5("12345670");
    // The service switched Interleaved 2 of 5 off, so a frame holding only that code gives no
    // read, no callback and no sound.
    EXPECT_EQ(scanGrey(*reader, i25), Frame::NothingFound);
    EXPECT_TRUE(texts.empty());
    EXPECT_TRUE(AudioServicesPlayedSystemSounds().empty());
    EXPECT_EQ(scanFile(*reader, BarcodeImages::writePng(BarcodeImages::ean13("690123456789"), "ean.png")), Frame::Read);
    EXPECT_EQ(texts, (std::vector<std::optional<std::string>> { "6901234567892" }));
}

TEST_F(QvZbarServiceTest, AReadPlaysTheSoundsCallsBackWithTheCleanedTextThenDismisses)
{
    // 日本語 in Shift-JIS; a QR code's kanji mode holds Shift-JIS.
    const std::string nihongoShiftJIS = "\x93\xfa\x96\x7b\x8c\xea";
    struct Case {
        const char* name;
        GreyImage picture;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        { "digits and letters pass unchanged", BarcodeImages::qrBytes("SF1234567890abcXYZ"), "SF1234567890abcXYZ" },
        { "each line feed and carriage return becomes one blank", BarcodeImages::qrBytes("A\r\nB\nC\rD"), "A  B C D" },
        // zbar takes these UTF-8 bytes for Shift-JIS and decodes "譌･譛ｬ".
        { "UTF-8 that zbar read as Shift-JIS comes back as its UTF-8 text", BarcodeImages::qrBytes("日本"), "日本" },
        { "text without a Shift-JIS form passes unchanged", BarcodeImages::qrBytes("顺丰快递 SF123"), "顺丰快递 SF123" },
        // Its Shift-JIS bytes are no UTF-8: the read stays as zbar decoded it rather than being lost.
        { "genuine Shift-JIS text is kept", BarcodeImages::qrKanji(nihongoShiftJIS), "日本語" },
    };
    // Gives each case its own picture file, `read0.png`, `read1.png` and so on.
    int n = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new service per case, so no reader or dismissal carries over from the previous case.
        auto [service, reader] = freshScan();
        ASSERT_TRUE(readerShown());

        auto path = BarcodeImages::writePng(c.picture, "read" + std::to_string(n++) + ".png");
        ASSERT_EQ(scanFile(*reader, path), Frame::Read);
        expectRead(c.text);
        EXPECT_TRUE(readerUpDuringCallBack) << "the callback runs before the dismissal";
        // The reader stops scanning as soon as the read is reported, although its view is still on
        // screen.
        EXPECT_FALSE(reader->isScanning()) << "the dismissal has begun";
        EXPECT_TRUE(readerShown()) << "and is animated";
        finishAnimations();
        EXPECT_FALSE(readerShown());
    }
}

TEST_F(QvZbarServiceTest, ACancelDismissesTheReaderAndCallsNothing)
{
    auto service = makeService();
    auto reader = startScan(*service);
    EXPECT_TRUE(reader->cancel());
    EXPECT_TRUE(readerShown());
    finishAnimations();
    EXPECT_FALSE(readerShown());
    EXPECT_TRUE(texts.empty());
    EXPECT_TRUE(AudioServicesPlayedSystemSounds().empty());
}

TEST_F(QvZbarServiceTest, OnlyTheFirstSymbolCountsAndAResultWithoutOneCallsBackAbsent)
{
    auto symbol = [](std::string data) {
        BarcodeSymbol read;
        read.data = std::move(data);
        return read;
    };
    struct Case {
        const char* name;
        UIImagePickerControllerInfo info;
        std::optional<std::string> text;
    };
    // "first\n" comes back as "first ": the cleaning applies to the first symbol and "second" is
    // dropped.
    const Case cases[] = {
        { "two symbols", { { BarcodeReaderResults, BarcodeSymbolSet { { symbol("first\n"), symbol("second") } } } }, "first " },
        { "an empty set", { { BarcodeReaderResults, BarcodeSymbolSet {} } }, std::nullopt },
        { "no set", {}, std::nullopt },
        { "something else under the key", { { BarcodeReaderResults, std::string("SF1") } }, std::nullopt },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto [service, reader] = freshScan();
        // The delegate method is called directly, without a scan; even an absent text plays both
        // sounds and dismisses.
        service->imagePickerController(reader, c.info);
        expectRead(c.text);
        finishAnimations();
        EXPECT_FALSE(readerShown());
    }
}

TEST_F(QvZbarServiceTest, TwoScansWithOneServiceShowOneReaderTwiceWithItsSettingsAppliedAgain)
{
    auto service = makeService();
    auto reader = startScan(*service);
    // Cancelled and fully dismissed, so the second `startScan` presents the same reader afresh.
    reader->cancel();
    finishAnimations();

    // Whatever changed the reader in between, a new scan puts the settings back.
    reader->setCameraFlashMode(UIImagePickerControllerCameraFlashModeOn);
    reader->setSupportedOrientationsMask(UIInterfaceOrientationMaskPortrait);
    reader->scanner()->setSymbology(zbar::ZBAR_I25, zbar::ZBAR_CFG_ENABLE, 1);
    // Clearing the delegate too: the next scan must point the reader back at the service.
    reader->setReaderDelegate(nullptr);

    // The service keeps its one reader and hands the same object back.
    EXPECT_EQ(startScan(*service), reader);
    EXPECT_EQ(navigation->presentedViewController(), reader);
    EXPECT_EQ(reader->cameraFlashMode(), UIImagePickerControllerCameraFlashModeOff);
    EXPECT_EQ(reader->supportedOrientationsMask(), UIInterfaceOrientationMaskAll);
    EXPECT_EQ(reader->readerDelegate(), service);
    auto i25 = BarcodeImages::interleaved2of5("12345670");
    // The symbology setting is restored as well as the flash, orientations and delegate.
    EXPECT_EQ(scanGrey(*reader, i25), Frame::NothingFound);

    EXPECT_EQ(scanFile(*reader, BarcodeImages::writePng(BarcodeImages::qrBytes("SF2"), "second.png")), Frame::Read);
    EXPECT_EQ(texts, (std::vector<std::optional<std::string>> { "SF2" }));
    finishAnimations();
    EXPECT_FALSE(readerShown());
}

TEST_F(QvZbarServiceTest, NothingAppearsWithoutAScreenOrItsNavigationController)
{
    // A screen that has gone: the service never kept it alive.
    auto gone = UIViewController::make<UIViewController>();
    auto service = QvZbarService::initZbarService(gone);
    // Drops the only strong reference, so the service's delegate reports empty.
    gone.reset();
    EXPECT_FALSE(service->delegate());
    service->startScan();
    EXPECT_FALSE(readerShown());

    // The root screen of the window is on no navigation stack.
    auto bare = UIViewController::make<UIViewController>();
    window->setRootViewController(bare);
    auto barService = QvZbarService::initZbarService(bare);
    barService->startScan();
    // Without a navigation controller the reader is made but never presented, and it takes no
    // frames.
    EXPECT_FALSE(bare->presentedViewController());
    EXPECT_FALSE(barService->reader()->isScanning());
    EXPECT_TRUE(texts.empty());
}

TEST_F(QvZbarServiceTest, TheReaderIsDismissedEvenWhenTheCallBackLetsGoOfTheService)
{
    // How a screen replaces its service: the last strong reference goes inside the callback.
    auto service = QvZbarService::initZbarService(screen);
    std::weak_ptr<QvZbarService> weak = service;
    std::optional<std::string> text;
    service->setCallBack([&](const std::optional<std::string>& read) {
        text = read;
        // Captured by reference, this reset releases the last strong reference from inside the
        // callback.
        service.reset();
    });
    service->startScan();
    // Held by the test, since the service will be gone before the dismissal runs.
    auto reader = service->reader();
    finishAnimations();

    EXPECT_EQ(scanFile(*reader, BarcodeImages::writePng(BarcodeImages::qrBytes("SF3"), "drop.png")), Frame::Read);
    EXPECT_EQ(text, "SF3");
    EXPECT_TRUE(weak.expired());
    // The dismissal still finishes on the clock after the service has been released.
    finishAnimations();
    EXPECT_FALSE(readerShown());
}

}
