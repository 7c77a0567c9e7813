// The end of the process while the kit's threads are busy: a download in mid-transfer, a picture
// being decoded with others waiting their turn, a barcode frame being read, log lines queued.
// Each run is a process of its own (the test program started again for the one case) that ends
// the way the application does: the device's run ends (`quit`, or the script runs out) or the
// application ends itself (as an update's 确定 does), then the process exits. The busy work is
// held, not timed: replies the loopback server keeps, and a decoder, a frame reader and a log
// writer that wait until the end has begun, so the end always meets them at work.

#include "EndingTheRun.h"
#include "KitTest.h"
#include "LoopbackServer.h"
#include "PictureFiles.h"

#include "foundation/NSURL.h"
#include "foundation/RunLoop.h"
#include "services/http/HTTPDataClient.h"
#include "services/http/ModelHttpClient.h"
#include "services/image/ImageLoader.h"
#include "services/log/LogMacros.h"
#include "services/log/LogSink.h"
#include "services/scan/BarcodeReaderViewController.h"
#include "ui/UIImage.h"
#include "ui/UINavigationController.h"
#include "ui/UIScreen.h"
#include "ui/UIWindow.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace EndingTheRun;

// A log sink that writes each line to the process's stderr, its first line held until the end
// has begun: the lines logged meanwhile wait in its queue.
class HeldLogSink final : public LogSink {
public:
    ~HeldLogSink() override { stopWorker(); }
    std::atomic<bool> writing { false };

protected:
    void writeLine(const std::string& line, const LogMessage&) override
    {
        writing = true;
        holdUntilTheEndBegins();
        const std::string text = line + "\n";
        [[maybe_unused]] auto written = ::write(STDERR_FILENO, text.data(), text.size());
    }
};

std::string picture()
{
    return PictureFiles::png(4, 4, 1, std::vector<std::uint8_t>(16, 255));
}

struct ThreadsEnd : KitTest {
    void SetUp() override
    {
        KitTest::SetUp();
        // Each case starts the program again: the kit's threads of this one are not in a fork.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        server.on("/held.bin", { 200, "application/octet-stream", "held", LoopbackServer::Mode::Stall });
        server.on("/held.json", { 200, "application/json", "{}", LoopbackServer::Mode::Stall });
        for (int i = 0; i < 10; ++i)
            server.on(picturePath(i), { 200, "image/png", picture(), i == 0 ? LoopbackServer::Mode::Answer : LoopbackServer::Mode::Stall });
    }

    static std::string picturePath(int i) { return "/pictures/" + std::to_string(i) + ".png"; }

    // Sets the work going; returns whether it is under way as the case wants it.
    using Start = std::function<std::function<bool()>(ThreadsEnd&)>;

    // In a process of its own: starts the work, waits (bounded) until it is under way, ends.
    [[noreturn]] void runAndEnd(const Start& start, End how)
    {
        waitUntilUnderWay(start(*this));
        endTheRun(how);
    }

    // The decoder of the loads started from now on: it waits, once it has a picture, until the
    // end has begun.
    std::shared_ptr<std::atomic<bool>> holdDecoding()
    {
        auto decoding = std::make_shared<std::atomic<bool>>(false);
        ImageLoader::sharedManager().setImageDecoder([decoding](const std::string& bytes) {
            decoding->store(true);
            holdUntilTheEndBegins();
            return UIImage::imageWithData(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        });
        return decoding;
    }

    LoopbackServer server;
    // What the work started keeps alive until the end.
    std::vector<std::shared_ptr<void>> kept;
};

const auto aDownloadInMidTransfer = [](ThreadsEnd& t) -> std::function<bool()> {
    HTTPDataClient::GET(t.server.url("/held.bin"), [](const HTTPReply&) { std::_Exit(kCompletionRan); });
    auto client = ModelHttpClient::create<ModelHttpClient>(t.server.baseURL());
    client->POST("held.json", nlohmann::json::object(), [](const std::optional<HttpResponse>&, NSErrorPtr) { std::_Exit(kCompletionRan); });
    t.kept.push_back(client);
    return [&t] { return t.server.requestCount("/held.bin") == 1 && t.server.requestCount("/held.json") == 1; };
};

const auto aDecodeHeldOpen = [](ThreadsEnd& t) -> std::function<bool()> {
    auto decoding = t.holdDecoding();
    ImageLoader::sharedManager().downloadImageWithURL(NSURL::URLWithString(t.server.url(ThreadsEnd::picturePath(0))), nullptr,
        [](const std::shared_ptr<UIImage>&, NSErrorPtr, ImageCacheType, const std::shared_ptr<NSURL>&) { std::_Exit(kCompletionRan); });
    return [decoding] { return decoding->load(); };
};

// Ten pictures: the first is decoded (held), the next five are in mid-transfer (held by the
// server), the last four wait their turn. The decode's end would start the next picture.
const auto picturesWaitingTheirTurn = [](ThreadsEnd& t) -> std::function<bool()> {
    auto decoding = t.holdDecoding();
    for (int i = 0; i < 10; ++i) {
        ImageLoader::sharedManager().downloadImageWithURL(NSURL::URLWithString(t.server.url(ThreadsEnd::picturePath(i))), nullptr,
            [](const std::shared_ptr<UIImage>&, NSErrorPtr, ImageCacheType, const std::shared_ptr<NSURL>&) { std::_Exit(kCompletionRan); });
    }
    return [&t, decoding] {
        for (int i = 1; i < 10; ++i)
            if (t.server.requestCount(ThreadsEnd::picturePath(i)) != (i < 6 ? 1 : 0))
                return false;
        return decoding->load();
    };
};

const auto aScanRunning = [](ThreadsEnd& t) -> std::function<bool()> {
    auto window = UIWindow::initWithFrame(UIScreen::mainScreen().bounds());
    auto navigation = UINavigationController::initWithRootViewController(UIViewController::make<UIViewController>());
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    auto reader = UIViewController::make<BarcodeReaderViewController>();
    navigation->presentViewController(reader, false);
    auto reading = std::make_shared<std::atomic<bool>>(false);
    reader->setFrameScanner([reading](const std::vector<std::uint8_t>&, int, int) {
        reading->store(true);
        holdUntilTheEndBegins();
        return BarcodeSymbolSet {};
    });
    if (!reader->scanGreyImage(std::vector<std::uint8_t>(64 * 64, 255), 64, 64, [](const auto&) { std::_Exit(kCompletionRan); }))
        return [] { return false; };
    t.kept.push_back(window);
    t.kept.push_back(reader);
    return [reading] { return reading->load(); };
};

const auto logLinesQueued = [](ThreadsEnd& t) -> std::function<bool()> {
    auto sink = std::make_shared<HeldLogSink>();
    Log::addLogger(sink);
    for (int i = 0; i < 500; ++i)
        logVerbose("queued line {}", i);
    t.kept.push_back(sink);
    return [sink] { return sink->writing.load(); };
};

TEST_F(ThreadsEnd, TheProcessEndsWithStatusZeroWhateverTheKitsThreadsAreDoing)
{
    struct Case {
        const char* busy;
        Start start;
        // What the run's stderr must hold.
        std::vector<std::string> said;
    };
    const std::vector<Case> cases {
        { "a download in mid-transfer", aDownloadInMidTransfer, {} },
        { "a decode held open", aDecodeHeldOpen, {} },
        { "pictures waiting their turn", picturesWaitingTheirTurn, {} },
        { "a scan running", aScanRunning, {} },
        // Every line queued is written before the end.
        { "log lines queued", logLinesQueued, { "queued line 0\n", "queued line 499\n" } },
    };
    for (const auto& c : cases) {
        for (End how : kEveryEnd) {
            SCOPED_TRACE(std::string(c.busy) + ", ended by " + describe(how));
            EXPECT_EXIT(runAndEnd(c.start, how), testing::ExitedWithCode(0), endedCleanly(c.said));
        }
    }
}

}
